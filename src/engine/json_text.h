#pragma once
// Parses a data file's text as JSON. Malformed text is a LoadError naming the
// file, the line and column where the parser stopped, and why.
#include <string>
#include <string_view>

#include "engine/schema.h"

namespace engine {

Json ParseJsonText(std::string_view text, const std::string& fileName);

}  // namespace engine
