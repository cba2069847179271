#pragma once

// Shorthands for the rule tables, which name a few hundred properties. Each table function declares
// `using Object = <its class>;` first.

// An element named exactly as the property, and the property's getter and setter.
#define SAME_NAME(Name) u"" #Name, &Object::Name, &Object::set##Name
// The property's getter and setter.
#define PROPERTY(Name) &Object::Name, &Object::set##Name
// The owned part of that name, of a const object or not.
#define PART(Name) [](auto &object) -> auto & { return object.Name(); }
