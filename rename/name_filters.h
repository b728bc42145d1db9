#pragma once
// The filters of the named formats, {FIELD:FILTER}: each takes a field's
// value as read (several values apart by zero bytes) and gives another,
// before the value is made fit for a name.
#include <optional>
#include <string_view>
#include <vector>

#include "rename/named_format.h"

// The filter a format names ("upper", "pad=3"); nothing for an unknown name
// or a number out of range (1 to 255).
std::optional<NameFilter> FilterNamed(std::string_view name);
// The names, for suggestions: "upper", "lower", ..., "pad=N", "left=N".
std::vector<Text> FilterNames();
// Why the filter cannot go on that field, or empty: multi needs a field an
// album has several of, unique the album.
Text FilterProblem(const NameFilter& filter, const std::vector<NamedField>& choices);

// The value through the filter. field is the field chosen (none for a
// quoted text).
Text Filtered(const NameFilter& filter, const Text& value, std::optional<NamedField> field, const NamedValues& values,
              const NameMaking& making);

// The ASCII letter or digit in upper case that the value begins with, past
// anything before it ("...And" A, "Кино" K), "0-9" for a digit, "#" where
// no character has one; empty for an empty value.
Text InitialOf(const Text& value);
// A leading article moved to the end after a comma: "The Beatles" gives
// "Beatles, The". Articles match in any ASCII letter case.
Text ArticleLast(const Text& value, const std::vector<Text>& articles);
