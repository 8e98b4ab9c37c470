#include "combat/boss2.hpp"
