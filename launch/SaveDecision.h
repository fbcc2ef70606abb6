#pragma once

// What a save of the settings does with the sixth line of launcher.ini and with the password
// store (see SaveSettings), decided from what the run knows before anything is written.

// What the run knows when a save begins.
struct SaveFacts {
    // What this run knows of the file's sixth line.
    enum class SixthLine {
        NeverRead,   // the load could not read the file, stopped before the line, or passed
                     // over a line that someone else could have written
        Empty,       // the line was empty, or there was no file
        HandWritten, // a password that the player wrote there, which no store has taken yet
    };
    // What this run knows the store to keep, against the password field.
    enum class Kept {
        Unknown, // never fetched nor stored by this run
        Same,    // the password field's very text
        Other,   // another text (an empty field against a kept password, say)
    };
    SixthLine sixthLine;
    bool passwordEmpty;
    Kept kept;
};

struct SaveChoices {
    // What the sixth line of the file gets.
    enum class SixthLine {
        Empty,
        HandWritten, // the password written there by hand, until a store has taken it
        AsInTheFile, // read from the file again and kept as it is: this run never saw it
    };
    SixthLine sixthLine;
    // The password field goes to the store; an empty one removes the kept password.
    bool store;
    // Once the store has taken the password, the file is written again with its sixth line empty.
    bool writeAgain;
};

// A line that this run never saw stays as the file holds it; a password written by hand stays on
// the sixth line until a store has taken it, unless the player has emptied the field. Only a
// password that differs from the kept one is stored, and an empty one only where the run knows
// what is kept: a run that never showed the kept password cannot remove it.
constexpr SaveChoices DecideSave(const SaveFacts& facts) {
    using Line = SaveChoices::SixthLine;
    Line line = Line::Empty;
    if (facts.sixthLine == SaveFacts::SixthLine::NeverRead) {
        line = Line::AsInTheFile;
    } else if (facts.sixthLine == SaveFacts::SixthLine::HandWritten && !facts.passwordEmpty) {
        line = Line::HandWritten;
    }
    const bool store = facts.kept != SaveFacts::Kept::Same &&
                       (!facts.passwordEmpty || facts.kept == SaveFacts::Kept::Other);
    return {line, store, store && line == Line::HandWritten};
}
