/*
 * Maps sequence kinds to printable names and to their per-side counters; Of returns a reference,
 * so a caller can raise the stored count directly.
 */
#include "state/SequenceTally.h"

namespace tb {

const char* SequenceKindName(SequenceKind kind) {
    switch (kind) {
        case SequenceKind::Combo:
            return "combo";
        case SequenceKind::Hammer:
            return "hammer";
        case SequenceKind::Furniture:
            return "furniture";
        case SequenceKind::Tag:
            return "tag";
        case SequenceKind::RoundEnd:
            return "round_end";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

SequenceTally::Sides& SequenceTally::Of(SequenceKind kind) {
    switch (kind) {
        case SequenceKind::Hammer:
            return hammer;
        case SequenceKind::Furniture:
            return furniture;
        case SequenceKind::Tag:
            return tags;
        default:
            return combos;
    }
}

}  // namespace tb
