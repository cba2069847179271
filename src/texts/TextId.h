#pragma once

// One numbered text of the language files: key `id` of section `section`. Every window has a section
// of its own, so numbers restart in each.
struct TextId
{
    int section = 0;
    int id = 0;

    constexpr bool operator==(const TextId &) const = default;
};
