#pragma once

#include "data/json_stream.h"

class QIODevice;

// A quick first reading of a large JSON text, for what a reader needs before it decides to read
// the text in full: the members of the object at `route`, each taken as the reader asks (Skip,
// Whole, Count, Outline or Elements, as readJsonMembers takes them), and the members on the way
// to it given to outside(). It walks the text's structure without building what it skips, so a
// long text value (a photo's Base64) costs a search for its closing quote. It checks the
// structure (brackets, separators, escapes, literals, the nesting limit, a member given twice on
// the way or in the object) but not every character inside texts and numbers: what a full read
// would refuse there is for that read to refuse. Throws JsonStreamError (with no path), or
// std::runtime_error when the device fails to read.
JsonMembersRead scanJsonOutline(QIODevice& in, const std::vector<std::string>& route, JsonMemberReader& reader);
