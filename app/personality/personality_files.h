// Personality files: Personalities\<name>.mem (memory), .dt2 (related words), .dt3 (word weights).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "personality/personality_state.h"
#include "zv/files.h"

namespace zv {
class Engine;
// Fetches the memory and the related words from the engine and rewrites the personality's files;
// the word weights are written as wordWeightsText holds them. With no personality in use (no name)
// there is nothing to save. A memory file that could not be read at load (memoryFileUnreadable) is
// kept as it is, and each save reports that; so are related words that could not be read
// (relatedWordsFileUnreadable) and word weights (wordWeightsFileUnreadable); the user was told of
// each when it was loaded. A file that cannot be written is told in plain words (which file,
// which folder, what is not saved), with the choice to try again or go on without it.
// As the autosave makes it: a Personalities folder that could not be written at start, or since the
// user went on without an autosave, is asked again at each save and, while it still cannot be
// written, left alone.
void savePersonality();
// The autosave: the same save, but the files are written on a thread of their own while the windows
// go on. A write that fails is made again as savePersonality makes it, telling why. Every other save
// first waits for a write still running; an autosave due while one runs is passed over.
void autosavePersonality();
// Waits for the autosave's write, if one was made and not yet taken, and makes a failed one again as
// savePersonality does. The autosave's thread asks for this on the interface thread as it ends.
void finishPersonalityAutosave();
// The save at exit: made whether or not the folder could be written before.
void savePersonalityAtExit();
// The save before the personality `next` is loaded: the user may also keep the one in use (false),
// so that nothing it learnt is lost.
bool savePersonalityBeforeLoading(const std::string& next);
// Saves the personality in use before another takes its place (the new-personality window, a
// scene naming another personality); nothing while no personality has been handed to the engine.
void savePersonalityBeforeSwitch();
// Hands the personality named by personalityName to the engine and tidies the program's memoryText;
// the argument is its memory file's text, rewritten in place into what the engine received. Related
// words or word weights that are there but cannot be read are told in plain words and kept; the
// personality goes on without them.
void loadPersonality(std::string& memoryText);
// The personality named by personalityName takes the place of the one in use: the program's copy of
// its memory (what the analyser and the dream feed read) becomes `memoryText` as read, then the
// engine takes it (loadPersonality). Every window showing the personality hears of it.
void usePersonalityMemory(const std::string& memoryText);
// Takes the program's memoryText (and loadedMemoryLength) from a memory text that still carries its
// end marker; without the marker nothing changes.
void takeMemoryCopy(std::string memoryText);
// The engine has learnt (a turn, a correction): the program's copy of the memory is to become the
// memory the engine holds, what it learnt included, when it is next read. Only once a personality
// has reached the engine (heldByEngine); false otherwise, and the copy is left to the caller.
bool memoryCopyFollowsEngine(PersonalityTexts& texts);
// The program's copy of the memory (what the analyser, the word-weight build, the dream feed and the
// new-word question read), taken from the engine first when the engine has learnt since, in the
// form its file keeps.
const std::string& memoryCopy(zv::Engine& engine, PersonalityTexts& texts);
// The same for the program's engine and personality.
const std::string& memoryCopy();
// A file of a personality (here its memory file): read, missing (also for a name that can name no
// file), or there but not readable or holding no text such a file holds (zv::readStoredText:
// emptied, junk), with why.
struct MemoryFile {
    zv::FileRead outcome = zv::FileRead::Missing;
    std::string text;
    std::string path;  // where it was looked for; empty for a name that can name no file
    std::string why;   // for a file that is there but gives no text such a file holds
};
MemoryFile readMemoryFile(const std::string& name);
// The memory file of the personality about to be loaded, or nothing (the user is told) when it
// cannot be read: the caller then keeps the personality in use, so no save can overwrite the unread
// file with an empty memory. A memory read here may be saved over again, so the mark of an
// unreadable memory is lifted.
std::optional<std::string> readMemoryToLoad(const std::string& name);
// The note a note file's text holds: its lines as they are, without the line end the save puts
// after it.
std::string noteOfFile(std::string fileText);
// Reads Personalities\<name>.not into personalityTexts().note (noteOfFile) and shows it in the
// chooser's note box; a missing note changes nothing, one that cannot be read is told in plain
// words and leaves the box empty.
void loadPersonalityNote(const std::string& name);

// Why a statement the user types for the memory (a reply written in another's place) cannot be kept
// as one, for the user, quoting it: a line break would make two statements, "#[" would be read as
// the start of the statement's use count, and the memory's end marker alone on its line would end
// the memory there. "" when it can.
std::string memoryStatementProblem(std::string_view statement, std::string_view what);
}  // namespace zv
