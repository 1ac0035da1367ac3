#include "AdapterTestHelpers.hpp"
