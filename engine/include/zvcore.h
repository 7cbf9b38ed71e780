/*
 * zvcore: the reply engine's whole exported interface.
 *
 * The engine answers a user's line from a memory of statements, learns from every line, and keeps
 * the related words, word weights, traits and ideas that shape its answers. The desktop program
 * loads it by name at run time; every export below is a plain C function.
 *
 * Conventions for every export (an export's own comment says where it differs):
 *  - Text in: a zero-terminated Windows-1252 text. The engine copies it and never keeps the address.
 *    A null pointer reads as the empty text.
 *  - Text out: a caller's buffer; the engine writes the text and its terminating zero. Where a
 *    ...Length export exists, a buffer of that length plus one suffices, provided nothing changes the
 *    text between the two calls (call both from one thread while no turn runs). Otherwise the
 *    export's comment states the most it writes. A null buffer is accepted: nothing is written.
 *  - Numbers in: the address of a 16-bit signed value, read once, never written. Null reads as 0.
 *  - File paths: handed to the file system byte for byte, as the program's own paths on disk.
 *  - Byte results: 1 for true, 0 for false.
 *  - Errors: no export returns an error code. What the user must know (a file that could not be read
 *    or written, a parse already running) is shown through the host's message box (SetHostServices),
 *    or written to standard error when the host lent none. Everything else fails quietly: a text that
 *    cannot be read as the export expects changes nothing, or gives an empty result.
 *  - Threads: every export may be called from any thread. Unless its comment says otherwise, an
 *    export takes the engine lock, one recursive lock over all engine state: it waits for a running
 *    turn or parse of another thread, and a call from inside the host's message pump on the thread
 *    that runs a turn goes straight through (the lock is recursive).
 *  - Engine state is per process and starts empty, zero or off when the library is loaded.
 *  - "Kept for callers": the export is accepted so that older callers keep working; it has no effect
 *    left, or answers a fixed value, as its comment says.
 */
#ifndef ZVCORE_H
#define ZVCORE_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h> /* char16_t for C callers */
#endif

#if defined(ZV_BUILDING_ENGINE)
#define ZV_API __attribute__((visibility("default")))
#else
#define ZV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Callback-mode reply string: UTF-16 text ending in a 0 unit. The 32-bit word just before the first
 * unit holds the text's length in bytes (without the terminator). The receiver frees it with
 * FreeOleString.
 */
typedef char16_t* OleString;
typedef int32_t (*ZvOutMessageCallback)(OleString reply);

/*
 * Buffer sizes, in bytes with the terminating zero, of the exports that write into a caller's
 * buffer and have no ...Length export. The engine never writes more; a longer text is cut.
 */
#define ZV_REPLY_BUFFER_SIZE 800                 /* replies, default replies, word-chain sentences */
#define ZV_NUMBER_BUFFER_SIZE 400                /* numbers written as text */
#define ZV_STATEMENT_BUFFER_SIZE 65536           /* GetStatementBuffer */
#define ZV_WORD_FLAGS_BUFFER_SIZE 256            /* GetWordFlagsMOBY */
#define ZV_WORD_FLAGS_REPORT_BUFFER_SIZE 1048576 /* GetWordFlagsMOBYB */
#define ZV_PICTURE_ADDRESS_BUFFER_SIZE 4096      /* GetFotoliaID */
#define ZV_MEMORY_TYPE_BUFFER_SIZE 5             /* GetMemoryType */
/* SwitchYouMe and FixPronouns write their result over the caller's text: at most this many times
 * the text's length in characters, and the zero. */
#define ZV_IN_OUT_GROWTH 4

/* Message-box styles passed to ZvHostServices.messageBox. */
#define ZV_MB_OK 0x00000000u
#define ZV_MB_ICONERROR 0x00000010u
#define ZV_MB_ICONINFORMATION 0x00000040u

/*
 * What the host program lends the engine in place of the window system. Every member may be null.
 *  - pump: runs the host's pending events; the engine calls it during long work, at most every few
 *    milliseconds. Null: the engine pumps nothing.
 *  - messageBox: shows a modal message. Null: the engine writes the message to standard error.
 *  - postMessage: queues a message for a host window (the download control's picture hand-over).
 *    The host copies what the message points to before returning.
 */
typedef struct ZvHostServices {
    void* context;
    void (*pump)(void* context);
    void (*messageBox)(void* context, const char* text, const char* caption, uint32_t style);
    void (*postMessage)(void* context, intptr_t window, uint32_t message, intptr_t wparam,
                        intptr_t lparam);
} ZvHostServices;

/* Lends the engine the host's event pump, message box and window messages. The engine copies the
 * structure; null restores the defaults. Takes a small lock of its own, not the engine lock. */
ZV_API void SetHostServices(const ZvHostServices* services);
/* Frees a callback-mode reply string that the out-message callback received. Null is accepted.
 * Takes no lock. */
ZV_API void FreeOleString(OleString text);

/* ---- Reply road and turn control ---- */

/* Runs a turn: the line is cleaned, learnt from and answered. The reply is then read with
 * GetFinalOutMessage, or, in callback mode (SetCallBack), handed to the out-message callback from a
 * worker thread in the order the lines came, and DeliverMessage returns at once.
 * First asks any running search to stop (without the lock), then takes the engine lock. A line that
 * arrives through the host's pump while a turn runs on the same thread is not answered and leaves
 * the running turn as it was. During the turn the engine runs the host's pump every few ms. */
ZV_API void DeliverMessage(const char* line);

/* The last turn's reply as the character says it. Writes at most 799 characters and the zero:
 * an 800-byte buffer is always enough. */
ZV_API void GetFinalOutMessage(char* buffer);

/* The statement the last turn chose, as it stands in the memory, before the person switch and the
 * grammar repair. At most 799 characters and the zero (an 800-byte buffer). */
ZV_API void GetRawOutMessage(char* buffer);

/* Empties the reply that GetFinalOutMessage gives. */
ZV_API void ClearFinalOutMessage(void);

/* 1 while a turn runs on any thread. Takes no lock, so it answers during a turn. */
ZV_API uint8_t IsJEMActive(void);

/* Asks a running search to stop at its next check; the turn then answers from what it has found.
 * Takes no lock; nothing happens when no turn runs. */
ZV_API void ForceReturn(void);

/* Switches callback mode on for the rest of the process (it is never switched off): each
 * DeliverMessage queues its line and returns, and worker threads answer the lines in order. */
ZV_API void SetCallBack(void);

/* Ends every thread the engine runs, and returns once none is left: callback mode's lines not yet
 * answered are dropped, the running search is asked to stop and its worker is waited for, no
 * further reply reaches the out-message callback, a picture fetch is cancelled and waited for, and
 * a memory still being prepared is finished. The engine keeps its state and stays usable: a later
 * line starts a new worker. The library does the same by itself when it is unloaded or the
 * process exits; a program calls this first when its own exit tears down what the callback
 * reaches. Called from the out-message callback or from the host's pump during a turn, it cannot
 * wait for the threads, which wait for it: it then only drops the lines and asks the search to
 * stop. Takes the engine lock only after the workers have ended. */
ZV_API void ShutdownEngine(void);

/* The function that receives each reply in callback mode, as an OleString it must free with
 * FreeOleString. It is called on a worker thread, without the engine lock, so it may call back into
 * the engine. Null: replies are kept for GetFinalOutMessage and nothing is called. */
ZV_API void SetOutMessageCallback(ZvOutMessageCallback callback);

/* Repairs the grammar of a finished reply in place ("I are" -> "I am", capitals after a sentence
 * end). The result can be longer than the text: give a buffer of four times the text's length plus
 * one. */
ZV_API void FixPronouns(char* buffer);

/* ---- Reply selection: default replies, traits and ideas ---- */

/* The ten default replies and five default question replies, stored as the settings text or the
 * default replies editor gives them, and read back by the Get... exports below. A Get... export
 * writes the text exactly as it was set: its buffer must hold the longest text the caller set
 * (plus the zero). */
ZV_API void SetDefaultReply1(const char* text);
ZV_API void SetDefaultReply2(const char* text);
ZV_API void SetDefaultReply3(const char* text);
ZV_API void SetDefaultReply4(const char* text);
ZV_API void SetDefaultReply5(const char* text);
ZV_API void SetDefaultReply6(const char* text);
ZV_API void SetDefaultReply7(const char* text);
ZV_API void SetDefaultReply8(const char* text);
ZV_API void SetDefaultReply9(const char* text);
ZV_API void SetDefaultReply10(const char* text);
ZV_API void SetDefaultQReply1(const char* text);
ZV_API void SetDefaultQReply2(const char* text);
ZV_API void SetDefaultQReply3(const char* text);
ZV_API void SetDefaultQReply4(const char* text);
ZV_API void SetDefaultQReply5(const char* text);
ZV_API void GetDefaultReply1(char* buffer);
ZV_API void GetDefaultReply2(char* buffer);
ZV_API void GetDefaultReply3(char* buffer);
ZV_API void GetDefaultReply4(char* buffer);
ZV_API void GetDefaultReply5(char* buffer);
ZV_API void GetDefaultReply6(char* buffer);
ZV_API void GetDefaultReply7(char* buffer);
ZV_API void GetDefaultReply8(char* buffer);
ZV_API void GetDefaultReply9(char* buffer);
ZV_API void GetDefaultReply10(char* buffer);
ZV_API void GetDefaultQReply1(char* buffer);
ZV_API void GetDefaultQReply2(char* buffer);
ZV_API void GetDefaultQReply3(char* buffer);
ZV_API void GetDefaultQReply4(char* buffer);
ZV_API void GetDefaultQReply5(char* buffer);

/* 1 when the last turn found no statement and answered with a stand-in reply. */
ZV_API uint8_t LastReplyWasDefault(void);

/* The traits, each 0 to 10: love (romantic statements), ego (statements about the character itself)
 * and libido (adult statements). Every turn rolls each trait once: at 0 its kind of statement is
 * always kept out of the reply choice, at 10 never, in between the more rarely the higher the
 * value. Libido 10 with an adult line keeps every other statement out. The settings text's behave
 * switches add fixed rules of their own. */
ZV_API void SetLoveValue(const int16_t* value);
ZV_API void SetEgoValue(const int16_t* value);
ZV_API void SetHornyValue(const int16_t* value);

/* The ten ideas: each a strength 0 to 10 (SetIdea1Value...) and a text (SetIdea1Text...). An idea
 * with a text of two characters or more is rolled every turn like a trait: when it loses, the
 * statements holding its text are kept out of the reply choice. */
ZV_API void SetIdea1Value(const int16_t* value);
ZV_API void SetIdea2Value(const int16_t* value);
ZV_API void SetIdea3Value(const int16_t* value);
ZV_API void SetIdea4Value(const int16_t* value);
ZV_API void SetIdea5Value(const int16_t* value);
ZV_API void SetIdea6Value(const int16_t* value);
ZV_API void SetIdea7Value(const int16_t* value);
ZV_API void SetIdea8Value(const int16_t* value);
ZV_API void SetIdea9Value(const int16_t* value);
ZV_API void SetIdea10Value(const int16_t* value);
ZV_API void SetIdea1Text(const char* text);
ZV_API void SetIdea2Text(const char* text);
ZV_API void SetIdea3Text(const char* text);
ZV_API void SetIdea4Text(const char* text);
ZV_API void SetIdea5Text(const char* text);
ZV_API void SetIdea6Text(const char* text);
ZV_API void SetIdea7Text(const char* text);
ZV_API void SetIdea8Text(const char* text);
ZV_API void SetIdea9Text(const char* text);
ZV_API void SetIdea10Text(const char* text);

/* Kept for callers: does nothing. Takes no lock. */
ZV_API void GoFig(void);

/* ---- Word-class test ---- */

/* 1 when the last reply holds a word the engine classes as rude or adult. */
ZV_API uint8_t LastOutMessageWasNaughty(void);

/* ---- Statement search values and results ---- */

/* The statement search's tuning values (the mind tuning window): the least and the most score a
 * statement needs to be chosen, the weight of a word shared with the line and of a related word,
 * how often a question is preferred (percent), how far the search looks, and the weights of the
 * three trivial-word lists. Each is stored for the next turn. */
ZV_API void ChangeMinimumRelevance(const int16_t* value);
ZV_API void ChangeMaximumRelevance(const int16_t* value);
ZV_API void ChangeSameWordValue(const int16_t* value);
ZV_API void ChangeRelatedWordValue(const int16_t* value);
ZV_API void ChangeQuestionFrequencyValue(const int16_t* value);
ZV_API void ChangeScopeValue(const int16_t* value);
ZV_API void ChangeTrivial1Value(const int16_t* value);
ZV_API void ChangeTrivial2Value(const int16_t* value);
ZV_API void ChangeTrivial3Value(const int16_t* value);

/* Which word matcher scores statements: 0 the keyword matcher, 1 the word-weight matcher. */
ZV_API void SetFractalRelType(const int16_t* value);

/* The two multipliers of the word-weight term of a statement's score. */
ZV_API void SetWW3Multiplier(const int16_t* value);
ZV_API void SetWW3MultiplierB(const int16_t* value);

/* Independence 0 to 20 (10 neutral): below 10, statements that share words with the user's last
 * three lines score higher, the more so the lower the value; 10 and above add nothing.
 * GetIndependence gives the value back (10 until one is set). */
ZV_API void SetIndependence(const int16_t* value);
ZV_API int32_t GetIndependence(void);

/* Switches. Suggestible: a question in the first person (and not the second) may be chosen as a
 * reply; off, such questions are kept out. Ideas only: only statements holding one of the ideas'
 * texts may be chosen. Word weights: the word-weight term
 * counts in a statement's score (WordWeightsEnabled tells the state). */
ZV_API void SuggestibleOn(void);
ZV_API void SuggestibleOff(void);
ZV_API void IdeasOnlyEnable(void);
ZV_API void IdeasOnlyDisable(void);
ZV_API void WordWeightsEnable(void);
ZV_API void WordWeightsDisable(void);
ZV_API uint8_t WordWeightsEnabled(void);

/* Kept for callers: the search runs on the caller's thread either way; both do nothing and take
 * no lock. */
ZV_API void MultiThreadEnable(void);
ZV_API void MultiThreadDisable(void);

/* The last search's winning score as a decimal number (printf "%f"); a 400-byte buffer is always
 * enough. */
ZV_API void GetLastRelevance(char* buffer);

/* The number of candidates of the last search, in decimal: at most 11 characters. */
ZV_API void GetRecNumber(char* buffer);

/* The best-ranked statements of the last search, each followed by CR LF CR LF, as many whole ones as
 * fit (diagnostic). Writes at most 65536 bytes, the terminating zero included. */
ZV_API void GetStatementBuffer(char* buffer);

/* Kept for callers: the correction statistics are no longer kept. GetLastKorRelevance writes "0",
 * the other three the empty text. They take no lock. */
ZV_API void GetLastKorRelevance(char* buffer);
ZV_API void GetKorMessage(char* buffer);
ZV_API void GetLastStats(char* buffer);
ZV_API void GetLastVals(char* buffer);

/* ---- Reply history and corrections ---- */

/* The out-message log of this run (every statement a search chose, and every sentence stored),
 * and the in-message log (the lines whose turn ended in the random fallback). Use the Length
 * exports for the buffer size. */
ZV_API void GetLastRawOutMessages(char* buffer);
ZV_API int32_t GetLastRawOutMessagesLength(void);
ZV_API void GetLastRawInMessages(char* buffer);
ZV_API int32_t GetLastRawInMessagesLength(void);

/* The out-message log of an earlier run, handed back by the program at start. */
ZV_API void LoadLastRawOutMessage(const char* text);

/* The user's correction of one of the last three chosen statements (Prev: the last one, PrevPrev:
 * the one before, PrevPrevPrev: the third-last): every memory line that begins with that statement
 * gets the correction instead. A statement of one character or none is left alone. */
ZV_API void ReplacePrevOutMessage(const char* correction);
ZV_API void ReplacePrevPrevOutMessage(const char* correction);
ZV_API void ReplacePrevPrevPrevOutMessage(const char* correction);

/* Replaces oldText by newText everywhere in the memory, in any letter case. */
ZV_API void ReplaceMemorySentence(const char* oldText, const char* newText);

/* ---- Related words ---- */

/* The related-words text (records "%word{|related|...|", CR LF between lines): replaces the
 * engine's, with runs of blank lines collapsed. GetDT2Length and GetDT2String read it back, with
 * what the engine has learnt since ("X relates to Y", "X=Y"). */
ZV_API void LoadDT2(const char* text);
ZV_API int32_t GetDT2Length(void);
ZV_API void GetDT2String(char* buffer);

/* ---- Memory ---- */

/* The memory: statements separated by line ends. LoadMemory replaces the memory and its statements
 * (every non-empty line) and prepares them for the search; a large memory is prepared on a
 * thread of its own, and the next turn waits for it. LoadMemoryDirect replaces the memory text only
 * (CR CR pairs become CR LF) and keeps the statements as they were. */
ZV_API void LoadMemory(const char* text);
ZV_API void LoadMemoryDirect(const char* text);

/* The memory file's text: the memory with its blank lines tidied (in place), then the memory marker
 * and its line ends. GetMemoryLength gives its length; GetMemoryString writes it.
 * GetMemoryStringDirect writes the memory text as it stands, without the marker: its length is at
 * most GetMemoryLength. */
ZV_API int32_t GetMemoryLength(void);
ZV_API void GetMemoryString(char* buffer);
ZV_API void GetMemoryStringDirect(char* buffer);

/* The memory store's cursor, truncated toward zero (diagnostic). */
ZV_API int32_t GetMemoryPosition(void);

/* How learnt sentences are stored: "shrt" or "long"; a text holding neither picks the short type;
 * anything else is ignored. GetMemoryType writes "shrt" or "long" (a 5-byte buffer), and leaves
 * the buffer as it was while no type is set. */
ZV_API void SetMemoryType(const char* type);
ZV_API void GetMemoryType(char* buffer);

/* Stores a sentence of more than three characters by the memory type (an older copy of it is
 * removed first) and logs it in the out-message log. */
ZV_API void AddSentenceToMemory(const char* sentence);

/* Learning on or off: with it off, turns learn nothing. With MeYouExclude on, a line in which the
 * user speaks of themselves ("I", "me") is not learnt. */
ZV_API void LearningEnable(void);
ZV_API void LearningDisable(void);
ZV_API void LearningMeYouExcludeEnable(void);
ZV_API void LearningMeYouExcludeDisable(void);

/* ---- Settings and names ---- */

/* Reads every engine value whose key the settings text holds ("Key=value" at a line start; the
 * program's settings file). Keys the text lacks keep their values. */
ZV_API void LoadZuvaSettings(const char* settingsText);

/* Writes the engine's settings file to path as a whole (through a temporary file). A file that
 * cannot be written is told through the host's message box and the old file stays. */
ZV_API void SaveZuvaSettings(const char* path);

/* The character's and the user's names. GetBotsName writes the name (GetBotsNameLength plus one
 * bytes). GetUsersName returns the user's name as a text owned by the engine: the caller must not
 * free or write it; every address handed out stays readable while the library is loaded, also
 * after the name changes. */
ZV_API void SetBotsName(const char* name);
ZV_API void GetBotsName(char* buffer);
ZV_API int32_t GetBotsNameLength(void);
ZV_API void SetUsersName(const char* name);
ZV_API const char* GetUsersName(void);
ZV_API int32_t GetUsersNameLength(void);

/* ---- Personality and data files ---- */

/* Reads a personality's three files: the memory file (the part before its marker line becomes the
 * memory), the related-words file and the word-weight file (both appended to what the engine
 * holds). An empty path is told through the host's message box and stops the load there; an
 * unreadable file reads as empty. */
ZV_API void LoadZuvaPersonality(const char* memoryPath, const char* relatedWordsPath, const char* wordWeightsPath);

/* Writes the memory (with its marker), the related words and the personality's word weights, each
 * file as a whole through a temporary file. A file that cannot be written is told through the
 * host's message box; the other files are still written. */
ZV_API void SaveZuvaPersonality(const char* memoryPath, const char* relatedWordsPath, const char* wordWeightsPath);

/* Reads the data files at start: the settings file (as LoadZuvaSettings), the word-flags dictionary
 * and the three trivial-word lists (appended). An empty path is told and stops the load there. */
ZV_API void LoadFiles(const char* settingsPath, const char* wordFlagsPath, const char* trivialPath1, const char* trivialPath2, const char* trivialPath3);

/* The word-weight text the search uses. GetDT3Length and GetDT3String read back the personality's
 * word-weight text, the one LoadZuvaPersonality brought in (not LoadDT3's). */
ZV_API void LoadDT3(const char* text);
ZV_API int32_t GetDT3Length(void);
ZV_API void GetDT3String(char* buffer);

/* Replaces the word-flags dictionary (one word and its codes a line). */
ZV_API void LoadDictionary(const char* text);

/* Replaces one of the three trivial-word lists (words the search weighs less). */
ZV_API void SetTrivs1(const char* text);
ZV_API void SetTrivs2(const char* text);
ZV_API void SetTrivs3(const char* text);

/* Kept for callers: the lists come through SetTrivs1 to SetTrivs3. List 1 shows an error box
 * "!"; the text is not used. */
ZV_API void LoadTrivials(const char* text, int16_t listNumber);

/* ---- Word weights and table parsing ---- */

/* The word-pair text (word weights learnt from turns, kept scrambled as stored). LoadWW3 replaces
 * it; GetWW3 and GetWW3Length read it back. */
ZV_API void LoadWW3(const char* text);
ZV_API void GetWW3(char* buffer);
ZV_API int32_t GetWW3Length(void);

/* Word lists for a text: GetWW3WordList1 makes the list of the pair partners (weight above 0) of
 * every keyword of the text, GetWWWordList1 the list of their related words and stem forms, one
 * word a line. GetWW3WordList2 and GetWWWordList2 write the list; the ...ListLength exports give
 * its length. */
ZV_API void GetWW3WordList1(const char* text);
ZV_API int32_t GetWW3ListLength(void);
ZV_API void GetWW3WordList2(char* buffer);
ZV_API void GetWWWordList1(const char* text);
ZV_API int32_t GetWWListLength(void);
ZV_API void GetWWWordList2(char* buffer);

/* Builds relation records from a memory file's text: every pair of words that occurs together in
 * at least count sentences, leaving out the words listed in name (the skip list). Runs on the
 * caller's thread until it ends or is stopped, running the host's pump between sentences (call it
 * from a worker thread to keep a window free). When a parse already runs it tells the user and
 * returns at once. It takes the engine lock itself once it starts; GetDT3LeftToGo (characters
 * still to go, 0 after a stop) and StopDT3Parse take no lock and may be called from any thread,
 * also from the pump during the parse. GetDT3ParseResultLength and GetDT3ParseResult give the
 * records learnt (a parse adds to them; nothing clears them). */
ZV_API void StartDT3Parse(const char* memoryText, const char* name, const int16_t* count);
ZV_API void StopDT3Parse(void);
ZV_API int32_t GetDT3LeftToGo(void);
ZV_API void GetDT3ParseResult(char* buffer);
ZV_API int32_t GetDT3ParseResultLength(void);

/* Counts the words of the file at inputPath and writes the table to outputPath: one line per word
 * whose letters are a to z (hyphens aside), in byte order: word, blank, count, CR CR LF. An input
 * that cannot be read gives an empty table. */
ZV_API void ParseWW3Map(const char* inputPath, const char* outputPath);

/* ---- Word tools ---- */

/* Swaps first and second person in place ("I am" <-> "you are"). The result can be longer than the
 * text: give a buffer of four times the text's length plus one. At most 999 words are kept. */
ZV_API void SwitchYouMe(char* buffer);

/* The spelling word list, and the purge: FixSpelling1 removes from the memory every statement
 * with a word the list lacks (statements holding an apostrophe stay). It runs the host's pump
 * between statements. */
ZV_API void LoadSpellData(const char* text);
ZV_API void FixSpelling1(void);

/* The word-chain learner: NiallInput learns a sentence's word successions, NiallOutput makes a
 * sentence from them (at most 799 characters and the zero: an 800-byte buffer), NiallRemove
 * forgets everything learnt. */
ZV_API void NiallInput(const char* sentence);
ZV_API void NiallOutput(char* buffer);
ZV_API void NiallRemove(void);

/* Takes the word in the buffer and writes over it the word's codes from the word-flags dictionary
 * (after stemming), or the empty text. The buffer must hold the longest line of the dictionary. */
ZV_API void GetWordFlagsMOBY(char* buffer);

/* A report of the memory: one line per statement, the last first: the codes of its words, " # ",
 * the statement as the character would say it, "%", CR LF, as many whole lines as fit
 * (diagnostic). Writes at most 1048576 bytes, the terminating zero included. */
ZV_API void GetWordFlagsMOBYB(char* buffer);

/* Answers a logic question in the last turn's line ("is X a Y?") into the turn's reply, and shows
 * the first row of the logic table in thirteen message boxes (diagnostic). The argument is not
 * used. */
ZV_API void GetLogicWords(const char* unused);

/* ---- Picture fetch ---- */

/* The background picture fetch: SetAppPath sets the data folder, SetFotoliaURL the listing page's
 * address (http or https only). GetFotoliaImage starts a fetch on a worker thread and returns at
 * once (ignored while one runs): the page is downloaded, one picture it lists is picked and saved
 * under the folder's Data folder as "fotoliatemp.jpg". FotoliaIsDone is 1 once the fetch ended;
 * GetFotoliaID writes the picked picture's address (the page's own text, so size the buffer for the
 * longest address expected; an address under two characters leaves the buffer as it was). These
 * exports take the fetch's own lock, never the engine lock, so they answer during a turn. */
ZV_API void GetFotoliaImage(void);
ZV_API void SetAppPath(const char* path);
ZV_API void SetFotoliaURL(const char* url);
ZV_API uint8_t FotoliaIsDone(void);
ZV_API void GetFotoliaID(char* buffer);

/* ---- Diagnostic ---- */

/* Kept for callers: answers 0. Takes no lock. */
ZV_API int32_t GetGrammarDomain(void);

#ifdef __cplusplus
}
#endif

#endif /* ZVCORE_H */
