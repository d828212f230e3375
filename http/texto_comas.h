#pragma once

#include <string>
#include <vector>

namespace fe {

// The lines as one comma text: separated by commas, each line that holds a blank, a comma or a
// double quote enclosed in double quotes with its inner double quotes doubled.
std::string texto_comas(const std::vector<std::string>& lineas);

}  // namespace fe
