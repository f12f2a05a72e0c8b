// The headers nearly every test unit parses: GoogleTest and the standard
// library parts the tests use most. The test programs share one precompiled
// copy of this header (see cmake/GsHelpers.cmake); a unit still includes
// what it uses itself, so it also builds without the precompiled header.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
