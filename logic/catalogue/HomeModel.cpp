/*
 * Declares the banner and category keys on top of the goods keys.
 */
#include "logic/catalogue/HomeModel.h"

namespace catalogue {

HomeModel::HomeModel() { declare({"adv_id", "adv_image", "gc_name", "gc_image", "evaluation_good_star"}); }

}  // namespace catalogue
