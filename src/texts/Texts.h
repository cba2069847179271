#pragma once

#include "texts/TextId.h"

#include <span>

// The catalogue of every text the console looks up, one namespace per window or user of a section:
// Texts::Main::StationColumn is key 78 of section 1. Windows name their texts through these
// constants, never through bare numbers. The entries themselves are listed in TextCatalogue.inc.
namespace Texts {

#define QUILLON_TEXT(window, name, section, id)                                                           \
    namespace window {                                                                                      \
    inline constexpr TextId name{section, id};                                                              \
    }
#include "texts/TextCatalogue.inc"
#undef QUILLON_TEXT

struct CatalogueEntry
{
    const char *name; // "Window::Name"
    TextId text;
};

// Every entry of the catalogue, in the order of TextCatalogue.inc.
std::span<const CatalogueEntry> Catalogue();

} // namespace Texts
