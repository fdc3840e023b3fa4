#pragma once
// The cover pictures of the custom report, our own artwork painted as JPEG files into the data
// folder: one per product line (scroll compressors for air conditioning, for refrigeration and
// for heat pumps, semi-hermetic and reciprocating compressors, indoor, outdoor and semi-hermetic
// condensing units) and a general one. Needs a QGuiApplication (fonts).

#include <filesystem>

namespace kelvra::catalogue {

// Writes the pictures into `folder`; throws std::runtime_error when one cannot be written.
void PaintCoverPictures(const std::filesystem::path& folder);

}  // namespace kelvra::catalogue
