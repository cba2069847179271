#include "texts/Texts.h"

namespace Texts {

namespace {

// A plain array: deducing a std::array of a thousand entries is beyond the nesting limit of some
// compilers.
constexpr CatalogueEntry Entries[] = {
#define QUILLON_TEXT(window, name, section, id) CatalogueEntry{#window "::" #name, TextId{section, id}},
#include "texts/TextCatalogue.inc"
#undef QUILLON_TEXT
};

} // namespace

std::span<const CatalogueEntry> Catalogue()
{
    return Entries;
}

} // namespace Texts
