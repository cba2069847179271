#pragma once

#include "profiles/TKorvane.h"
#include "profiles/XmlRules.h"

// The element tables of the station configuration document.
namespace KorvaneRules {

// Everything below the root element, in the writer's order.
const XmlRules::Rules<TKorvane> &document();
// The billing section; it holds the tariff's layout.
XmlRules::Rules<TTallyra> tallyra();

} // namespace KorvaneRules
