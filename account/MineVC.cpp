#include "account/MineVC.h"
