/*
 * Builds the text catalogue at compile time: each QUILLON_TEXT entry of TextCatalogue.inc becomes
 * a "window::name" key with its section and id, and Catalogue hands out a view of that array.
 */
#include "Texts.h"

#include <array>

namespace Texts {

namespace {

constexpr std::array Entries = {
#define QUILLON_TEXT(window, name, section, id) CatalogueEntry{#window "::" #name, TextId{section, id}},
#include "TextCatalogue.inc"
#undef QUILLON_TEXT
};

} // namespace

std::span<const CatalogueEntry> Catalogue()
{
    return Entries;
}

} // namespace Texts
