#include "shopping/ShoppingCartVC.h"
