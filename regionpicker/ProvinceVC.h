#pragma once
// A step of the region picker family that no opener creates; it adds nothing to the first step.
#include "regionpicker/ChooseCityVC.h"

namespace regionpicker {

class ProvinceVC : public ChooseCityVC {};

}  // namespace regionpicker
