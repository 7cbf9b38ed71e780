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
 *    or passed to the host's trace when the host lent no message box. Everything else fails quietly:
 *    a text that cannot be read as the export expects changes nothing, or gives an empty result.
 *  - Output: the engine never writes to standard output or standard error; what it has to say goes
 *    through the host's services alone.
 *  - Threads: every export may be called from any thread. Unless its comment says otherwise, an
 *    export takes the engine lock, one recursive lock over all engine state: it waits for a running
 *    turn or parse of another thread, and a call from inside the host's message pump on the thread
 *    that runs a turn goes straight through (the lock is recursive).
 *  - Locks and the host: an export that takes the engine lock holds it while it calls the host's
 *    pump, message box or trace. No other lock of the engine's is ever held while the engine calls
 *    the host (any service, or the out-message callback), and none is held while waiting for the
 *    engine lock: the engine takes the engine lock first and its own small locks only briefly after
 *    it. So no sequence of the calls allowed here, on any threads, deadlocks inside the engine. The
 *    host's part: a lock of the host's own held while calling an export that takes the engine lock
 *    must not be taken inside the services or the callback.
 *  - Calls from inside the host's services (ZvHostServices) and the out-message callback:
 *    The pump, the message box and the trace are called in the middle of an engine call, whose work
 *    stands half done around them, on that call's thread (the trace also on the engine's own
 *    threads). From inside them the host may call:
 *      - any export that reads or sets values, texts or lists. On the thread whose call holds the
 *        engine lock it runs at once (the lock is recursive). Elsewhere, as from a message or line
 *        the engine gives without the lock (StartDT3Parse's second start, a worker's trace line),
 *        it waits until the thread that holds the lock ends its call: a turn or a parse running on
 *        another thread is waited for (ForceReturn and StopDT3Parse end them early). A memory
 *        loaded from the pump during a turn ends that turn's walk at its next check; the next turn
 *        works on the new memory.
 *      - the exports that take no lock: ForceReturn, IsJEMActive, StopDT3Parse, GetDT3LeftToGo, the
 *        picture-fetch exports, SetHostServices and FreeOleString.
 *      - ShutdownEngine: it does not wait for the callback-mode workers (they may be waiting for the
 *        interrupted call), but ends the picture fetch, the memory preparation and the search's
 *        helper threads, as described there.
 *      - DeliverMessage outside a turn: the line is answered at once, inside the interrupted call.
 *      - StartDT3Parse: while a parse runs, the second start is told through the message box.
 *    Not carried out from inside them, each with a line in the host's trace that names the export
 *    and the service: DeliverMessage during a turn (the line is dropped, as DeliverMessage says),
 *    FixSpelling1 and GetLogicWords (they would walk what the interrupted call is walking).
 *    Unloading the library (dlclose of the last handle) from inside any of them cannot work: the
 *    thread would return into unloaded code. The process ends (abort) after a trace line naming the
 *    service.
 *    The out-message callback runs on a callback-mode worker after its turn, without the engine
 *    lock: from inside it the host may call any export (ShutdownEngine does not wait for the calling
 *    worker). Unloading the library from inside it ends the process (abort) after a trace line.
 *    exit() from inside the callback or any service is traced too, with a line naming where it came
 *    from: the engine drops the lines not yet answered, ends its other threads as far as it can
 *    without waiting for the interrupted call (from the callback it ends and waits for its other
 *    workers), and the exit goes on, ending the process with the status given. The exit never frees
 *    engine state: a host thread inside an export meanwhile reads what stands, never freed state
 *    (an export that needs the engine lock while the exiting thread holds it waits until the
 *    process has ended).
 *  - The trace is called one thread at a time, and the engine holds no lock of its own while it
 *    runs. A line made while another thread is inside the trace waits, and that thread hands it
 *    over when its call returns (so it may arrive later, on that thread); a line made inside the
 *    trace on the thread that is in it (a refused call) reaches it at once, as a nested call. The
 *    one line that goes at once, beside another thread's call, is the last before the process ends
 *    (an unload or an exit as above).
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
 *    milliseconds, also while the first turn after a large LoadMemory waits for the memory's
 *    preparation. Null: the engine pumps nothing.
 *  - messageBox: shows a modal message. Null: the message goes to trace as "caption: text".
 *  - postMessage: would queue a message for a host window. No export of this library calls it:
 *    the member keeps the structure's layout for hosts built against it, and may stay null.
 *  - trace: receives the engine's trace lines for whoever watches it at work, each as
 *    "file(line) : text" (the text may begin or end with a line break), from any thread, one thread
 *    at a time (the conventions at the top). Null: the lines go nowhere.
 * What the host may call from inside each of them: the conventions at the top of this file.
 */
typedef struct ZvHostServices {
    void* context;
    void (*pump)(void* context);
    void (*messageBox)(void* context, const char* text, const char* caption, uint32_t style);
    void (*postMessage)(void* context, intptr_t window, uint32_t message, intptr_t wparam,
                        intptr_t lparam);
    void (*trace)(void* context, const char* line);
} ZvHostServices;

/* Lends the engine the host's event pump, message box and trace. The engine copies the structure;
 * null restores the defaults. Takes a small lock of its own, not the engine lock. */
ZV_API void SetHostServices(const ZvHostServices* services);
/* Frees a callback-mode reply string that the out-message callback received. Null is accepted.
 * Takes no lock. */
ZV_API void FreeOleString(OleString text);

/* ---- Reply path and turn control ---- */

/* Runs a turn: the line is cleaned (line breaks dropped, a full stop added when it does not end in
 * ".", "?" or "!"), learnt from and answered.
 * line: text in; empty or null gives a turn on the empty line.
 * Outside callback mode the turn runs on the caller's thread and the reply is read afterwards with
 * GetFinalOutMessage; during the turn the engine runs the host's pump every few milliseconds. In
 * callback mode (SetCallBack) the line is queued, a worker thread answers it, the reply goes to the
 * out-message callback in the order the lines came, and DeliverMessage returns at once.
 * Threads: first asks a running search on another thread to stop (without the lock), then takes the
 * engine lock. A line that arrives through the host's pump while a turn runs on the same thread is
 * not answered and leaves the running turn as it was; a trace line says so. */
ZV_API void DeliverMessage(const char* line);

/* Writes the last turn's reply as the character says it (after the person switch and grammar
 * repair); the empty text before the first turn.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer reply is cut there. Takes the engine lock. */
ZV_API void GetFinalOutMessage(char* buffer);

/* Writes the statement the last turn chose, as it stands in the memory (before the person switch
 * and the grammar repair).
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer statement is cut there. Takes the engine lock. */
ZV_API void GetRawOutMessage(char* buffer);

/* Empties the reply that GetFinalOutMessage writes, until the next turn. Takes the engine lock. */
ZV_API void ClearFinalOutMessage(void);

/* Returns 1 while a turn runs on any thread, else 0. Takes no lock, so it answers during a turn. */
ZV_API uint8_t IsJEMActive(void);

/* Asks a running search to stop at its next check; the turn then answers from what it has found.
 * Nothing happens when no turn runs. Takes no lock: made for the host's pump and other threads. */
ZV_API void ForceReturn(void);

/* Switches callback mode on for the rest of the process (nothing switches it off): each
 * DeliverMessage queues its line and returns, and worker threads answer the lines in order.
 * Takes the engine lock. */
ZV_API void SetCallBack(void);

/* Ends every thread the engine runs, and returns once none is left: callback mode's lines not yet
 * answered are dropped, the running search is asked to stop and its worker is waited for, no
 * further reply reaches the out-message callback, a picture fetch is cancelled and waited for,
 * a memory still being prepared is finished, and the threads that help the search through a large
 * memory are ended. The engine keeps its state and stays usable: a later line starts a new worker
 * (and a later search its helpers).
 * The library does the same by itself when it is unloaded or the process exits (at exit without
 * waiting for another thread's call that holds the engine lock, nor for one the exit interrupted);
 * a program calls this first when its own exit tears down what the callback reaches.
 * Threads: called from the out-message callback, or from inside any host service (the pump, the
 * message box, ...) while another export runs on the same thread, it cannot wait for the workers,
 * which may wait for that export: it then drops the lines and asks the search to stop without
 * waiting for the workers. It still ends the picture fetch, the memory preparation and the running
 * search's helper threads (the search then works on alone, stops at its next check and the turn
 * answers from what it has found). Takes the engine lock only after the workers have ended. */
ZV_API void ShutdownEngine(void);

/* Sets the function that receives each reply in callback mode.
 * callback: called on a worker thread, without the engine lock (so it may call back into the
 * engine, ShutdownEngine included), with the reply as an OleString that it must free with
 * FreeOleString; its result is not used. Null: replies are kept for GetFinalOutMessage and nothing
 * is called. Takes the engine lock.
 * The callback must not unload the library (dlclose of the last handle), and neither may any host
 * service the engine calls: the thread would return into unloaded code and the unload would have to
 * wait for that very thread. The engine ends the process there (abort), after a trace line that
 * names the cause. Unload from another thread, or after the callback has returned. exit() from
 * inside the callback is traced, and ends the process cleanly (the conventions at the top). */
ZV_API void SetOutMessageCallback(ZvOutMessageCallback callback);

/* Repairs the grammar of a finished reply in place ("I are" -> "I am", capitals after a sentence
 * end).
 * buffer: text in and out. The result can be longer than the text: the buffer must hold
 * ZV_IN_OUT_GROWTH times the text's length plus one byte; the engine writes no more (a longer result
 * is cut there). Null: nothing happens. Takes the engine lock. */
ZV_API void FixPronouns(char* buffer);

/* ---- Reply selection: default replies, traits and ideas ---- */

/* Stores default reply 1 of 10, one of the stand-in replies of a turn that finds no statement
 * (also read from the settings text's "DefaultReply1=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultReply1(const char* text);

/* Stores default reply 2 of 10, one of the stand-in replies of a turn that finds no statement
 * (also read from the settings text's "DefaultReply2=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultReply2(const char* text);

/* Stores default reply 3 of 10, one of the stand-in replies of a turn that finds no statement
 * (also read from the settings text's "DefaultReply3=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultReply3(const char* text);

/* Stores default reply 4 of 10, one of the stand-in replies of a turn that finds no statement
 * (also read from the settings text's "DefaultReply4=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultReply4(const char* text);

/* Stores default reply 5 of 10, one of the stand-in replies of a turn that finds no statement
 * (also read from the settings text's "DefaultReply5=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultReply5(const char* text);

/* Stores default reply 6 of 10, one of the stand-in replies of a turn that finds no statement
 * (also read from the settings text's "DefaultReply6=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultReply6(const char* text);

/* Stores default reply 7 of 10, one of the stand-in replies of a turn that finds no statement
 * (also read from the settings text's "DefaultReply7=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultReply7(const char* text);

/* Stores default reply 8 of 10, one of the stand-in replies of a turn that finds no statement
 * (also read from the settings text's "DefaultReply8=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultReply8(const char* text);

/* Stores default reply 9 of 10, one of the stand-in replies of a turn that finds no statement
 * (also read from the settings text's "DefaultReply9=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultReply9(const char* text);

/* Stores default reply 10 of 10, one of the stand-in replies of a turn that finds no statement
 * (also read from the settings text's "DefaultReply10=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultReply10(const char* text);

/* Stores default question reply 1 of 5, a stand-in reply to a question (also read from the
 * settings text's "DefaultQReply1=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultQReply1(const char* text);

/* Stores default question reply 2 of 5, a stand-in reply to a question (also read from the
 * settings text's "DefaultQReply2=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultQReply2(const char* text);

/* Stores default question reply 3 of 5, a stand-in reply to a question (also read from the
 * settings text's "DefaultQReply3=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultQReply3(const char* text);

/* Stores default question reply 4 of 5, a stand-in reply to a question (also read from the
 * settings text's "DefaultQReply4=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultQReply4(const char* text);

/* Stores default question reply 5 of 5, a stand-in reply to a question (also read from the
 * settings text's "DefaultQReply5=" key). text: text in. Takes the engine lock. */
ZV_API void SetDefaultQReply5(const char* text);

/* Writes default reply 1 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultReply1(char* buffer);

/* Writes default reply 2 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultReply2(char* buffer);

/* Writes default reply 3 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultReply3(char* buffer);

/* Writes default reply 4 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultReply4(char* buffer);

/* Writes default reply 5 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultReply5(char* buffer);

/* Writes default reply 6 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultReply6(char* buffer);

/* Writes default reply 7 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultReply7(char* buffer);

/* Writes default reply 8 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultReply8(char* buffer);

/* Writes default reply 9 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultReply9(char* buffer);

/* Writes default reply 10 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultReply10(char* buffer);

/* Writes default question reply 1 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultQReply1(char* buffer);

/* Writes default question reply 2 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultQReply2(char* buffer);

/* Writes default question reply 3 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultQReply3(char* buffer);

/* Writes default question reply 4 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultQReply4(char* buffer);

/* Writes default question reply 5 as it was set.
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer text is cut there. Takes the engine lock. */
ZV_API void GetDefaultQReply5(char* buffer);

/* Returns 1 when the last turn found no statement and answered with a stand-in reply, else 0
 * (every delivered line clears it first). Takes the engine lock. */
ZV_API uint8_t LastReplyWasDefault(void);

/* Sets the love trait (romantic statements). value: number in, 0 to 10 (other values are stored as
 * given).
 * Every turn rolls the trait once: at 0 its kind of statement is always kept out of the reply
 * choice, at 10 never, in between the more rarely the higher the value; the settings text's behave
 * switches add fixed rules of their own. Takes the engine lock. */
ZV_API void SetLoveValue(const int16_t* value);

/* Sets the ego trait (statements about the character itself). value: number in, 0 to 10 (other
 * values are stored as given).
 * Every turn rolls the trait once: at 0 its kind of statement is always kept out of the reply
 * choice, at 10 never, in between the more rarely the higher the value; the settings text's behave
 * switches add fixed rules of their own. Takes the engine lock. */
ZV_API void SetEgoValue(const int16_t* value);

/* Sets the libido trait (adult statements). value: number in, 0 to 10 (other values are stored as
 * given). At 10 an adult line keeps every other statement out.
 * Every turn rolls the trait once: at 0 its kind of statement is always kept out of the reply
 * choice, at 10 never, in between the more rarely the higher the value; the settings text's behave
 * switches add fixed rules of their own. Takes the engine lock. */
ZV_API void SetHornyValue(const int16_t* value);

/* Sets the strength of idea 1 of 10. value: number in, 0 to 10.
 * An idea with a text of two characters or more is rolled every turn like a trait: when it loses,
 * the statements holding its text are kept out of the reply choice. Takes the engine lock. */
ZV_API void SetIdea1Value(const int16_t* value);

/* Sets the strength of idea 2 of 10. value: number in, 0 to 10.
 * An idea with a text of two characters or more is rolled every turn like a trait: when it loses,
 * the statements holding its text are kept out of the reply choice. Takes the engine lock. */
ZV_API void SetIdea2Value(const int16_t* value);

/* Sets the strength of idea 3 of 10. value: number in, 0 to 10.
 * An idea with a text of two characters or more is rolled every turn like a trait: when it loses,
 * the statements holding its text are kept out of the reply choice. Takes the engine lock. */
ZV_API void SetIdea3Value(const int16_t* value);

/* Sets the strength of idea 4 of 10. value: number in, 0 to 10.
 * An idea with a text of two characters or more is rolled every turn like a trait: when it loses,
 * the statements holding its text are kept out of the reply choice. Takes the engine lock. */
ZV_API void SetIdea4Value(const int16_t* value);

/* Sets the strength of idea 5 of 10. value: number in, 0 to 10.
 * An idea with a text of two characters or more is rolled every turn like a trait: when it loses,
 * the statements holding its text are kept out of the reply choice. Takes the engine lock. */
ZV_API void SetIdea5Value(const int16_t* value);

/* Sets the strength of idea 6 of 10. value: number in, 0 to 10.
 * An idea with a text of two characters or more is rolled every turn like a trait: when it loses,
 * the statements holding its text are kept out of the reply choice. Takes the engine lock. */
ZV_API void SetIdea6Value(const int16_t* value);

/* Sets the strength of idea 7 of 10. value: number in, 0 to 10.
 * An idea with a text of two characters or more is rolled every turn like a trait: when it loses,
 * the statements holding its text are kept out of the reply choice. Takes the engine lock. */
ZV_API void SetIdea7Value(const int16_t* value);

/* Sets the strength of idea 8 of 10. value: number in, 0 to 10.
 * An idea with a text of two characters or more is rolled every turn like a trait: when it loses,
 * the statements holding its text are kept out of the reply choice. Takes the engine lock. */
ZV_API void SetIdea8Value(const int16_t* value);

/* Sets the strength of idea 9 of 10. value: number in, 0 to 10.
 * An idea with a text of two characters or more is rolled every turn like a trait: when it loses,
 * the statements holding its text are kept out of the reply choice. Takes the engine lock. */
ZV_API void SetIdea9Value(const int16_t* value);

/* Sets the strength of idea 10 of 10. value: number in, 0 to 10.
 * An idea with a text of two characters or more is rolled every turn like a trait: when it loses,
 * the statements holding its text are kept out of the reply choice. Takes the engine lock. */
ZV_API void SetIdea10Value(const int16_t* value);

/* Sets the text of idea 1 of 10 (a word or phrase the statements are tested for, in any letter
 * case). text: text in; under two characters the idea does nothing. Takes the engine lock. */
ZV_API void SetIdea1Text(const char* text);

/* Sets the text of idea 2 of 10 (a word or phrase the statements are tested for, in any letter
 * case). text: text in; under two characters the idea does nothing. Takes the engine lock. */
ZV_API void SetIdea2Text(const char* text);

/* Sets the text of idea 3 of 10 (a word or phrase the statements are tested for, in any letter
 * case). text: text in; under two characters the idea does nothing. Takes the engine lock. */
ZV_API void SetIdea3Text(const char* text);

/* Sets the text of idea 4 of 10 (a word or phrase the statements are tested for, in any letter
 * case). text: text in; under two characters the idea does nothing. Takes the engine lock. */
ZV_API void SetIdea4Text(const char* text);

/* Sets the text of idea 5 of 10 (a word or phrase the statements are tested for, in any letter
 * case). text: text in; under two characters the idea does nothing. Takes the engine lock. */
ZV_API void SetIdea5Text(const char* text);

/* Sets the text of idea 6 of 10 (a word or phrase the statements are tested for, in any letter
 * case). text: text in; under two characters the idea does nothing. Takes the engine lock. */
ZV_API void SetIdea6Text(const char* text);

/* Sets the text of idea 7 of 10 (a word or phrase the statements are tested for, in any letter
 * case). text: text in; under two characters the idea does nothing. Takes the engine lock. */
ZV_API void SetIdea7Text(const char* text);

/* Sets the text of idea 8 of 10 (a word or phrase the statements are tested for, in any letter
 * case). text: text in; under two characters the idea does nothing. Takes the engine lock. */
ZV_API void SetIdea8Text(const char* text);

/* Sets the text of idea 9 of 10 (a word or phrase the statements are tested for, in any letter
 * case). text: text in; under two characters the idea does nothing. Takes the engine lock. */
ZV_API void SetIdea9Text(const char* text);

/* Sets the text of idea 10 of 10 (a word or phrase the statements are tested for, in any letter
 * case). text: text in; under two characters the idea does nothing. Takes the engine lock. */
ZV_API void SetIdea10Text(const char* text);

/* Kept for callers: does nothing. Takes no lock. */
ZV_API void GoFig(void);

/* ---- Word-class test ---- */

/* Returns 1 when the last reply (GetFinalOutMessage's text) holds a word the engine classes as
 * rude or adult, else 0. Takes the engine lock. */
ZV_API uint8_t LastOutMessageWasNaughty(void);

/* ---- Statement search values and results ---- */

/* Sets the least score a statement needs to be chosen ("MinimumRel=" in the settings text).
 * value: number in; the program's tuning window gives 0 to 150 (0 lets any statement in, higher
 * values hold the reply to statements that share more with the line). Takes the engine lock. Stored for the next turn and saved by SaveZuvaSettings. */
ZV_API void ChangeMinimumRelevance(const int16_t* value);

/* Sets the most score of the search ("MasterRel=" in the settings text); the program uses 0 to 99.
 * value: number in. The reply path does not read it: it is kept and saved for callers. Takes the engine lock. */
ZV_API void ChangeMaximumRelevance(const int16_t* value);

/* Sets what each word a statement shares with the line adds to its score ("SameWord=").
 * value: number in; the tuning window gives 0 to 50 (0: shared words count for nothing). Takes the engine lock. Stored for the next turn and saved by SaveZuvaSettings. */
ZV_API void ChangeSameWordValue(const int16_t* value);

/* Sets what a related word of the line (from the related-words text) adds to a statement's score
 * ("RelatedWord="). value: number in; the tuning window gives 0 to 50. Takes the engine lock. Stored for the next turn and saved by SaveZuvaSettings. */
ZV_API void ChangeRelatedWordValue(const int16_t* value);

/* Sets how often, in percent, the search prefers a question as the reply ("QuestFreq=").
 * value: number in, 0 to 100: each turn whose line holds no "?" rolls 0 to 99 and prefers a
 * question when the roll is at most the value, so 0 still does in one turn of a hundred and 100 in
 * every one. Takes the engine lock. Stored for the next turn and saved by SaveZuvaSettings. */
ZV_API void ChangeQuestionFrequencyValue(const int16_t* value);

/* Sets the search scope ("Scope="): the most candidates a search gathers; the program uses 30 to
 * 5000. value: number in. The reply path does not read it: it is kept and saved for callers.
 * Takes the engine lock. */
ZV_API void ChangeScopeValue(const int16_t* value);

/* Sets the weight of trivial-word list 1 ("TrivCat1="); the program starts it at 5.
 * value: number in. The reply path does not read it: it is kept and saved for callers.
 * Takes the engine lock. */
ZV_API void ChangeTrivial1Value(const int16_t* value);

/* Sets the weight of trivial-word list 2 ("TrivCat2="); the program starts it at 3.
 * value: number in. The reply path does not read it: it is kept and saved for callers.
 * Takes the engine lock. */
ZV_API void ChangeTrivial2Value(const int16_t* value);

/* Sets the weight of trivial-word list 3 ("TrivCat3="); the program starts it at 1.
 * value: number in. The reply path does not read it: it is kept and saved for callers.
 * Takes the engine lock. */
ZV_API void ChangeTrivial3Value(const int16_t* value);

/* Chooses the word matcher that scores statements. value: number in: 0 the keyword matcher
 * (related words count), 1 the word-weight matcher (the word-pair text's weights count); with any
 * other value neither counts, only the words a statement shares with the line. Takes the engine
 * lock. */
ZV_API void SetFractalRelType(const int16_t* value);

/* Sets the multiplier of the word-weight term of a statement's score under the word-weight
 * matcher (SetFractalRelType 1). value: number in, any 16-bit value; 0 switches the term off.
 * Takes the engine lock. */
ZV_API void SetWW3Multiplier(const int16_t* value);

/* Sets the multiplier of the word-weight term under the keyword matcher (SetFractalRelType 0,
 * with WordWeightsEnable). value: number in, any 16-bit value; 0 switches the term off.
 * Takes the engine lock. */
ZV_API void SetWW3MultiplierB(const int16_t* value);

/* Sets the independence ("Independence="). value: number in, 0 to 20, 10 neutral: below 10,
 * statements that share words with the user's last three lines score higher, the more so the lower
 * the value; 10 and above add nothing. Values outside 0 to 20 are taken as given. Takes the engine
 * lock. */
ZV_API void SetIndependence(const int16_t* value);

/* Returns the independence last set (10 before any SetIndependence). Takes the engine lock. */
ZV_API int32_t GetIndependence(void);

/* Suggestible on: a question in the first person (and not the second) may be chosen as a reply.
 * Takes the engine lock. */
ZV_API void SuggestibleOn(void);

/* Suggestible off (the state at load): such questions are kept out. Takes the engine lock. */
ZV_API void SuggestibleOff(void);

/* Ideas only on: only statements holding one of the ideas' texts may be chosen. Takes the engine
 * lock. */
ZV_API void IdeasOnlyEnable(void);

/* Ideas only off (the state at load). Takes the engine lock. */
ZV_API void IdeasOnlyDisable(void);

/* Word weights on ("WordWeights=True"): the word-weight term counts in a statement's score.
 * Takes the engine lock. */
ZV_API void WordWeightsEnable(void);

/* Word weights off (the state at load). Takes the engine lock. */
ZV_API void WordWeightsDisable(void);

/* Returns 1 while word weights are on, else 0. Takes the engine lock. */
ZV_API uint8_t WordWeightsEnabled(void);

/* Kept for callers: the search runs on the caller's thread either way. Does nothing; takes no
 * lock. */
ZV_API void MultiThreadEnable(void);

/* Kept for callers: does nothing; takes no lock. */
ZV_API void MultiThreadDisable(void);

/* Writes the last search's winning score as a decimal number with six decimals (printf "%f").
 * buffer: ZV_NUMBER_BUFFER_SIZE bytes (any double fits). Takes the engine lock. */
ZV_API void GetLastRelevance(char* buffer);

/* Writes the number of candidates of the last search in decimal ("0" when it found none).
 * buffer: ZV_NUMBER_BUFFER_SIZE bytes (at most 11 characters are written). Takes the engine lock. */
ZV_API void GetRecNumber(char* buffer);

/* Writes the 100 best ranks of the last search, each followed by CR LF CR LF, as many whole ones
 * as fit (diagnostic): the candidates first (as many as GetRecNumber counts), then an empty entry
 * for every rank past them. The first rank that does not fit whole ends the text before it, so the
 * text holds only whole entries and never a cut statement: it ends in CR LF CR LF, or is empty when
 * the first rank alone is longer than the buffer allows.
 * buffer: ZV_STATEMENT_BUFFER_SIZE bytes, the terminating zero included. Takes the engine lock. */
ZV_API void GetStatementBuffer(char* buffer);

/* Kept for callers: the correction statistics are no longer kept. Writes "0".
 * buffer: 2 bytes. Takes no lock. */
ZV_API void GetLastKorRelevance(char* buffer);

/* Kept for callers: writes the empty text. buffer: 1 byte. Takes no lock. */
ZV_API void GetKorMessage(char* buffer);

/* Kept for callers: writes the empty text. buffer: 1 byte. Takes no lock. */
ZV_API void GetLastStats(char* buffer);

/* Kept for callers: writes the empty text. buffer: 1 byte. Takes no lock. */
ZV_API void GetLastVals(char* buffer);

/* ---- Reply history and corrections ---- */

/* Writes the out-message log of this run: every statement a search chose and every sentence
 * stored, each followed by CR LF.
 * buffer: GetLastRawOutMessagesLength() plus one bytes. Takes the engine lock. */
ZV_API void GetLastRawOutMessages(char* buffer);

/* Returns the length of the out-message log, without the terminating zero. Takes the engine lock. */
ZV_API int32_t GetLastRawOutMessagesLength(void);

/* Writes the in-message log: the lines whose turn ended in the random fallback, each followed by
 * CR LF. buffer: GetLastRawInMessagesLength() plus one bytes. Takes the engine lock. */
ZV_API void GetLastRawInMessages(char* buffer);

/* Returns the length of the in-message log, without the terminating zero. Takes the engine lock. */
ZV_API int32_t GetLastRawInMessagesLength(void);

/* Takes the out-message log of an earlier run, handed back by the program at start; with a large
 * memory, statements it holds are not chosen again. text: text in. Takes the engine lock. */
ZV_API void LoadLastRawOutMessage(const char* text);

/* The user's correction of the last chosen statement: every memory line that begins with that statement gets the correction instead. A statement of
 * one character or none is left alone. correction: text in. Takes the engine lock; call between
 * turns. */
ZV_API void ReplacePrevOutMessage(const char* correction);

/* The user's correction of the statement chosen one turn before the last: every memory line that begins with that statement gets the correction instead. A statement of
 * one character or none is left alone. correction: text in. Takes the engine lock; call between
 * turns. */
ZV_API void ReplacePrevPrevOutMessage(const char* correction);

/* The user's correction of the third-last chosen statement: every memory line that begins with that statement gets the correction instead. A statement of
 * one character or none is left alone. correction: text in. Takes the engine lock; call between
 * turns. */
ZV_API void ReplacePrevPrevPrevOutMessage(const char* correction);

/* Replaces oldText by newText everywhere in the memory, in any letter case. An empty oldText
 * or one longer than the memory changes nothing. oldText, newText: text in. Takes the engine lock;
 * call between turns. */
ZV_API void ReplaceMemorySentence(const char* oldText, const char* newText);

/* ---- Related words ---- */

/* Replaces the related-words text (records "%word{|related|...|", CR LF between lines), with runs
 * of blank lines collapsed. text: text in. Takes the engine lock; call between turns. */
ZV_API void LoadDT2(const char* text);

/* Returns the length of the related-words text, with what the engine has learnt since ("X relates
 * to Y", "X=Y"), without the terminating zero. Takes the engine lock. */
ZV_API int32_t GetDT2Length(void);

/* Writes the related-words text. buffer: GetDT2Length() plus one bytes. Takes the engine lock. */
ZV_API void GetDT2String(char* buffer);

/* ---- Memory ---- */

/* Replaces the memory (statements separated by line ends) and its statements (every non-empty
 * line), and prepares them for the search; a large memory is prepared on a thread of its own, and
 * the next turn waits for it, running the host's pump meanwhile (a callback-mode worker waits
 * without it). text: text in. Takes the engine lock; call between turns. */
ZV_API void LoadMemory(const char* text);

/* Replaces the memory text only (CR CR pairs become CR LF) and keeps the statements as they were.
 * text: text in. Takes the engine lock; call between turns. */
ZV_API void LoadMemoryDirect(const char* text);

/* Returns the length of the memory file's text (what GetMemoryString writes) without the
 * terminating zero. Tidies the memory's blank lines in place first. Takes the engine lock. */
ZV_API int32_t GetMemoryLength(void);

/* Writes the memory file's text: the memory with its blank lines tidied, then the memory marker and
 * its line ends. buffer: GetMemoryLength() plus one bytes. Takes the engine lock. */
ZV_API void GetMemoryString(char* buffer);

/* Writes the memory text as it stands, without the marker.
 * buffer: GetMemoryLength() plus one bytes (the text is never longer than the memory file's).
 * Takes the engine lock. */
ZV_API void GetMemoryStringDirect(char* buffer);

/* Returns the memory store's cursor, truncated toward zero (diagnostic). Takes the engine lock. */
ZV_API int32_t GetMemoryPosition(void);

/* Sets how learnt sentences are stored: "shrt" (short memory) or "long"; a text holding neither
 * picks the short type; anything else is ignored. type: text in. Takes the engine lock. */
ZV_API void SetMemoryType(const char* type);

/* Writes "shrt" or "long", or leaves the buffer as it was while no type is set.
 * buffer: ZV_MEMORY_TYPE_BUFFER_SIZE bytes. Takes the engine lock. */
ZV_API void GetMemoryType(char* buffer);

/* Stores a sentence of more than three characters by the memory type (an older copy of it is
 * removed first) and logs it in the out-message log. sentence: text in. Takes the engine lock; call
 * between turns. */
ZV_API void AddSentenceToMemory(const char* sentence);

/* Learning on: turns learn the user's lines into the memory. Takes the engine lock. */
ZV_API void LearningEnable(void);

/* Learning off (the state at load): turns learn nothing. Takes the engine lock. */
ZV_API void LearningDisable(void);

/* MeYouExclude on: a line in which the user speaks of themselves ("I", "me") is not learnt.
 * Takes the engine lock. */
ZV_API void LearningMeYouExcludeEnable(void);

/* MeYouExclude off (the state at load). Takes the engine lock. */
ZV_API void LearningMeYouExcludeDisable(void);

/* ---- Settings and names ---- */

/* Reads every engine value whose key the settings text holds ("Key=value" at a line start, any
 * letter case; the program's settings file). Keys the text lacks keep their values; a number is
 * read as far as it goes and kept to 16 bits. settingsText: text in. Takes the engine lock. */
ZV_API void LoadZuvaSettings(const char* settingsText);

/* Writes the engine's settings file to path as a whole (through a temporary file, then a rename).
 * path: text in. A file that cannot be written is told through the host's message box and the old
 * file stays. Takes the engine lock. */
ZV_API void SaveZuvaSettings(const char* path);

/* Sets the character's name. name: text in, any length. Takes the engine lock. */
ZV_API void SetBotsName(const char* name);

/* Writes the character's name. buffer: GetBotsNameLength() plus one bytes. Takes the engine lock. */
ZV_API void GetBotsName(char* buffer);

/* Returns the length of the character's name without the terminating zero. Takes the engine
 * lock. */
ZV_API int32_t GetBotsNameLength(void);

/* Sets the user's name. name: text in, any length. Takes the engine lock. */
ZV_API void SetUsersName(const char* name);

/* Returns the user's name as a text owned by the engine: the caller must not free or write it;
 * every address handed out stays readable while the library is loaded, also after the name changes.
 * Never null. Takes the engine lock. */
ZV_API const char* GetUsersName(void);

/* Returns the length of the user's name without the terminating zero. Takes the engine lock. */
ZV_API int32_t GetUsersNameLength(void);

/* ---- Personality and data files ---- */

/* Reads a personality's three files: the memory file (the part before its marker line becomes the
 * memory), the related-words file and the word-weight file (both appended to what the engine holds).
 * memoryPath, relatedWordsPath, wordWeightsPath: file paths (text in). An empty path is told through
 * the host's message box and stops the load there; an unreadable file reads as empty. Takes the
 * engine lock; call between turns. */
ZV_API void LoadZuvaPersonality(const char* memoryPath, const char* relatedWordsPath, const char* wordWeightsPath);

/* Writes the memory (with its marker), the related words and the personality's word weights, each
 * file as a whole through a temporary file. The paths as LoadZuvaPersonality's. A file that cannot
 * be written is told through the host's message box; the other files are still written. Takes the
 * engine lock. */
ZV_API void SaveZuvaPersonality(const char* memoryPath, const char* relatedWordsPath, const char* wordWeightsPath);

/* Reads the data files at start: the settings file (as LoadZuvaSettings), the word-flags dictionary
 * and the three trivial-word lists (appended). All five are file paths (text in). An empty path is
 * told through the host's message box and stops the load there; an unreadable file reads as empty.
 * Takes the engine lock. */
ZV_API void LoadFiles(const char* settingsPath, const char* wordFlagsPath, const char* trivialPath1, const char* trivialPath2, const char* trivialPath3);

/* Replaces the word-weight text the search uses ("CR LF key-partner weight" lines).
 * text: text in. Takes the engine lock; call between turns. */
ZV_API void LoadDT3(const char* text);

/* Returns the length of the personality's word-weight text, the one LoadZuvaPersonality brought in
 * (not LoadDT3's), without the terminating zero. Takes the engine lock. */
ZV_API int32_t GetDT3Length(void);

/* Writes the personality's word-weight text. buffer: GetDT3Length() plus one bytes. Takes the
 * engine lock. */
ZV_API void GetDT3String(char* buffer);

/* Replaces the word-flags dictionary: one word a line, 0xD7, its word-class codes.
 * text: text in. Takes the engine lock; call between turns. */
ZV_API void LoadDictionary(const char* text);

/* Replaces trivial-word list 1 of 3 (one word a line, CR LF ends): words the search weighs less.
 * text: text in. Takes the engine lock; call between turns. */
ZV_API void SetTrivs1(const char* text);

/* Replaces trivial-word list 2 of 3 (one word a line, CR LF ends): words the search weighs less.
 * text: text in. Takes the engine lock; call between turns. */
ZV_API void SetTrivs2(const char* text);

/* Replaces trivial-word list 3 of 3 (one word a line, CR LF ends): words the search weighs less.
 * text: text in. Takes the engine lock; call between turns. */
ZV_API void SetTrivs3(const char* text);

/* Kept for callers: the lists come through SetTrivs1 to SetTrivs3, and the text is not used.
 * text: text in. listNumber: the list number 1 to 3, passed by value (the one number of the
 * interface not passed by address); for list 1 an error box "!" is shown through the host's message
 * box, other numbers do nothing. Takes the engine lock. */
ZV_API void LoadTrivials(const char* text, int16_t listNumber);

/* ---- Word weights and table parsing ---- */

/* Replaces the word-pair text: the word weights learnt from turns, lines "CR LF word-partner count",
 * kept scrambled as stored. text: text in. Takes the engine lock; call between turns. */
ZV_API void LoadWW3(const char* text);

/* Writes the word-pair text with what turns have learnt since. buffer: GetWW3Length() plus one
 * bytes. Takes the engine lock. */
ZV_API void GetWW3(char* buffer);

/* Returns the length of the word-pair text without the terminating zero. Takes the engine lock. */
ZV_API int32_t GetWW3Length(void);

/* Makes the list of the pair partners (weight above 0) of every keyword of the text, one word a
 * line (CR LF), for GetWW3WordList2. text: text in. Takes the engine lock. */
ZV_API void GetWW3WordList1(const char* text);

/* Returns the length of the list GetWW3WordList1 made, without the terminating zero. Takes the
 * engine lock. */
ZV_API int32_t GetWW3ListLength(void);

/* Writes the list GetWW3WordList1 made. buffer: GetWW3ListLength() plus one bytes. Takes the
 * engine lock. */
ZV_API void GetWW3WordList2(char* buffer);

/* Makes the list of the related words and stem forms of the text's words, one word a line (CR LF),
 * for GetWWWordList2; with word weights on, the personality's word-weight text counts as related
 * words too. text: text in. Takes the engine lock. */
ZV_API void GetWWWordList1(const char* text);

/* Returns the length of the list GetWWWordList1 made, without the terminating zero. Takes the
 * engine lock. */
ZV_API int32_t GetWWListLength(void);

/* Writes the list GetWWWordList1 made. buffer: GetWWListLength() plus one bytes. Takes the engine
 * lock. */
ZV_API void GetWWWordList2(char* buffer);

/* Builds relation records from a memory file's text: every pair of words that occurs together in
 * more than count sentences becomes a relation ("a=b" both ways) in the parse result.
 * memoryText: the memory file's text (text in; without the memory marker line nothing is parsed).
 * name: the skip list (text in): words or Like patterns, one a line, left out of the pairs.
 * count: number in, the least number of shared sentences minus one (0: any shared sentence counts).
 * Runs on the caller's thread until it ends or is stopped, running the host's pump between
 * sentences (call it from a worker thread to keep a window free); its work grows with the text.
 * When a parse already runs it tells the user through the host's message box and returns at once.
 * Takes the engine lock itself once it starts. */
ZV_API void StartDT3Parse(const char* memoryText, const char* name, const int16_t* count);

/* Asks a running parse to stop before its next sentence; nothing when none runs. Takes no lock:
 * call it from any thread, also from the pump during the parse. */
ZV_API void StopDT3Parse(void);

/* Returns the characters the running parse still has to walk (0 after a stop or at the end).
 * Takes no lock. */
ZV_API int32_t GetDT3LeftToGo(void);

/* Writes the relation records the parses have learnt (a parse adds to them; nothing clears them).
 * buffer: GetDT3ParseResultLength() plus one bytes. Takes the engine lock. */
ZV_API void GetDT3ParseResult(char* buffer);

/* Returns the length of the parse result without the terminating zero. Takes the engine lock. */
ZV_API int32_t GetDT3ParseResultLength(void);

/* Counts the words of the file at inputPath and writes the table to outputPath as a whole (through
 * a temporary file): one line per word whose letters are a to z (hyphens aside), in byte order:
 * word, blank, count, CR CR LF. inputPath, outputPath: file paths (text in). An input that cannot be
 * read gives an empty table; an output that cannot be written is left as it was. Takes the engine
 * lock. */
ZV_API void ParseWW3Map(const char* inputPath, const char* outputPath);

/* ---- Word tools ---- */

/* Swaps first and second person in place ("I am" <-> "you are"), capitalises the first letter and
 * ends the text with a full stop. At most 999 words are kept.
 * buffer: text in and out. The result can be longer than the text: the buffer must hold
 * ZV_IN_OUT_GROWTH times the text's length plus one byte; the engine writes no more (a longer result
 * is cut there). Null: nothing happens. Takes the engine lock. */
ZV_API void SwitchYouMe(char* buffer);

/* Replaces the spelling word list (one word a line) that FixSpelling1 checks against.
 * text: text in. Takes the engine lock. */
ZV_API void LoadSpellData(const char* text);

/* Removes from the memory every statement with a word the spelling list lacks (statements holding
 * an apostrophe stay). Runs the host's pump between statements. Takes the engine lock; call between
 * turns. From inside a host service it is not carried out (a trace line says so). */
ZV_API void FixSpelling1(void);

/* The word-chain learner learns a sentence's word successions. sentence: text in. Takes the
 * engine lock. */
ZV_API void NiallInput(const char* sentence);

/* Makes a sentence from the learnt word successions (the empty text when nothing is learnt).
 * buffer: ZV_REPLY_BUFFER_SIZE bytes; a longer sentence is cut there. Takes the engine lock. */
ZV_API void NiallOutput(char* buffer);

/* Forgets everything the word-chain learner learnt. Takes the engine lock. */
ZV_API void NiallRemove(void);

/* Takes the word in the buffer and writes over it the word's codes from the word-flags dictionary
 * (after stemming "-ed" and "-s" forms), or the empty text for a word the dictionary lacks.
 * buffer: text in and out, at least ZV_WORD_FLAGS_BUFFER_SIZE bytes (or the word's length plus one,
 * when that is more); longer codes are cut at ZV_WORD_FLAGS_BUFFER_SIZE bytes. Null: nothing
 * happens. Takes the engine lock. */
ZV_API void GetWordFlagsMOBY(char* buffer);

/* Writes a report of the memory: one line per statement, the last first: the codes of its words,
 * " # ", the statement as the character would say it, "%", CR LF, as many whole lines as fit
 * (diagnostic). buffer: ZV_WORD_FLAGS_REPORT_BUFFER_SIZE bytes, the terminating zero included.
 * Takes the engine lock. */
ZV_API void GetWordFlagsMOBYB(char* buffer);

/* Answers a logic question in the last turn's line ("is X a Y?") into the turn's reply, and shows
 * the first row of the logic table in thirteen message boxes through the host (diagnostic).
 * unused: not read. Takes the engine lock; call between turns. From inside a host service it is not
 * carried out (a trace line says so). */
ZV_API void GetLogicWords(const char* unused);

/* ---- Picture fetch ---- */

/* Starts a picture fetch on a worker thread and returns at once (ignored while one runs): the
 * listing page is downloaded, one picture it lists is picked at random and saved as
 * "fotoliatemp.jpg" in the data folder's Data folder (the page beside it as "fotoliatemp.htm").
 * Without a data folder nothing is downloaded and the fetch ends at once. Failures are not
 * reported: the fetch ends with FotoliaIsDone 1 and the files as they were. These exports take the fetch's own lock, never the engine lock, so they answer during a turn. */
ZV_API void GetFotoliaImage(void);

/* Sets the data folder under which the fetch writes its files. path: folder path (text in).
 * Not to be changed while a fetch runs. These exports take the fetch's own lock, never the engine lock, so they answer during a turn. */
ZV_API void SetAppPath(const char* path);

/* Sets the listing page's address. url: text in, http or https only (another scheme fails the
 * download). Not to be changed while a fetch runs. These exports take the fetch's own lock, never the engine lock, so they answer during a turn. */
ZV_API void SetFotoliaURL(const char* url);

/* Returns 1 once the last fetch has ended, else 0 (also before the first fetch and while one
 * runs). These exports take the fetch's own lock, never the engine lock, so they answer during a turn. */
ZV_API uint8_t FotoliaIsDone(void);

/* Writes the address of the picture the last fetch picked (the page's own text). An address of
 * under two characters, or none yet, leaves the buffer as it was.
 * buffer: ZV_PICTURE_ADDRESS_BUFFER_SIZE bytes; a listed address too long for it is never picked. These exports take the fetch's own lock, never the engine lock, so they answer during a turn. */
ZV_API void GetFotoliaID(char* buffer);

/* ---- Diagnostic ---- */

/* Kept for callers: loads nothing and returns 0. Takes no lock. */
ZV_API int32_t GetGrammarDomain(void);

#ifdef __cplusplus
}
#endif

#endif /* ZVCORE_H */
