#include "catalogue/ClassifyVC.h"
