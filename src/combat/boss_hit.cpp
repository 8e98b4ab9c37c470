#include "combat/boss_hit.hpp"
