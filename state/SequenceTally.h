#pragma once
// Scripted two-wrestler sequences by kind, and the count of those that ran to their end in a
// bout, per side: the combo director keeps it, the bout report prints it.
namespace tb {

enum class SequenceKind { Combo, Hammer, Furniture, Tag, RoundEnd };
// "combo", "hammer", "furniture", "tag", "round_end".
const char* SequenceKindName(SequenceKind kind);

struct SequenceTally {
    struct Sides {
        int player = 0;
        int enemy = 0;
    };
    Sides combos;
    Sides hammer;
    Sides furniture;
    Sides tags;

    // The counter of a kind (the round end is not counted: combos stand in for it).
    Sides& Of(SequenceKind kind);
};

}  // namespace tb
