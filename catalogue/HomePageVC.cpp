#include "catalogue/HomePageVC.h"
