// Data\Settings.dat: the program's one configuration store. Lines of "Key=value" ending in CR LF,
// Windows-1252, written whole in a fixed key order and read back key by key. Plain C++:
// loadAtStartup and saveSettings move values between these structures and the windows.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct FontSpec {
    std::string name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    int32_t color = 0;  // 0x00BBGGRR, the stored colour form
};

struct DreamFontSpec {
    std::string name = "Arial";
    double size = 36;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double colorR = 1, colorG = 1, colorB = 1;
};

// Which run of the program this is: the stored text, then (when it is a number) that number.
struct RunNumberValue {
    bool keyFound = false;       // a line starts with "RunNum=", read to its end or not
    bool present = false;        // "RunNum=" was read
    std::string text;            // the value as read
    std::optional<int16_t> number;  // set when the text converts to a 16-bit integer
};

// The main window's widths the window-size slider offers, in pixels.
inline constexpr int32_t kMainWindowWidthMin = 200;
inline constexpr int32_t kMainWindowWidthMax = 1920;

// How many engine replies a turn gives: one, two, or one or two drawn afresh each turn. Elaborate=
// stores "1", "2" or "R". Unset until the settings are read: a turn then asks the engine nothing.
enum class ReplyMode { Unset, One, Two, Random };
// The text Elaborate= stores for the mode (empty for Unset).
std::string_view replyModeText(ReplyMode mode);

// A speaker's voice: which speech interface (4, which raises mouth shapes, or 5, which raises
// visemes), the mode number used with the first and the position in the voice list of the second.
struct VoiceSetting {
    int16_t speechInterface = 0;
    int16_t mouthShapeMode = 0;
    int16_t visemeVoicePosition = 0;
};

// The values Settings.dat stores, with their values at program start.
struct SettingsValues {
    std::string currentSceneName;
    std::string personalityName;
    std::string currentSkinName;
    std::string chosenSkinName;
    bool selfTalkOn = false;
    std::string learningSetting;
    bool askAboutUnknownWordsOn = false;
    std::string userName;
    std::string characterName;
    // OrthrusOn=, ChimeraOn=, OuroborusOn=: three switches nothing in the program acts on, read only
    // so that saving writes back what the file held.
    bool keptUnusedSwitches[3] = {};
    bool talkativeOn = false;
    std::string secondsBetweenComments;
    bool triggerWordsOn = false;
    VoiceSetting characterVoice;  // ZSapi4Voice=, ZSapi5Voice=, ZSapiVers=
    VoiceSetting userVoice;       // USapi4Voice=, USapi5Voice=, USapiVers=
    ReplyMode replyMode = ReplyMode::Unset;
    bool userVoiceOn = false;
    bool libidoBehaviourOn = false, egoBehaviourOn = false, loveBehaviourOn = false;
    bool ideaBehaviourOn[10] = {};
    std::string egoValue, libidoValue, loveValue;
    std::string ideaValues[10];
    std::string ideaTexts[10];
    // Keys RelVar= .. RelVar10= hold minimumRelevance, maximumRelevance, sameWordValue,
    // keptTuningValue4, keptTuningValues[0..4] and relatedWordValue.
    std::string minimumRelevance, maximumRelevance, sameWordValue;
    std::string keptTuningValue4;
    std::string keptTuningValues[5];  // RelVar5= .. RelVar9=, also fields 5 to 9 of a mind profile
    std::string relatedWordValue;
    std::string questionFrequency;
    std::string independence;
    std::string trivialCategoryWeights[3];  // trivial-word categories 1 to 3: TrivCat1=.., MVCat1=..
    std::string defaultReplies[10];
    std::string defaultQuestionReplies[5];
    std::string keptDefaultQuestionReplyB1;
    std::string defaultCharacterVoiceModeV4, defaultCharacterVoicePositionV5;
    bool sceneSoundsOn = false;
    RunNumberValue runNumber;
    bool introOn = false;
    bool keptVistaPainSwitch = false;
    bool engineInUse = false;
    bool wordWeightsOn = false;
    std::string keptLastWordWeights;
    std::string memoryPriority;
    std::string searchScope;
    int16_t recursionLevel = 0;
    int16_t keptCurrentFractal = 0;
    bool addOnWordDataOn = false;
    bool suggestibleOn = false;
    int16_t addOnWordDataWeight = 0;
    // The add-on data service: the address that serves the version and size texts, and the one
    // that serves the data file (http or https; empty until the user sets them).
    std::string addOnVersionAddress;
    std::string addOnDownloadAddress;
    bool stockPhotosFirst = false;
    // The stock photos' outside addresses; empty until the user sets them.
    std::string stockPhotoSearchAddress;   // StockPhotoSearchAddress=: the image-search service
    std::string stockPhotoSiteAddress;     // StockPhotoSiteAddress=: the service's own site
    std::string stockPhotoPartnerAddress;  // StockPhotoPartnerAddress=: its partner page
    int16_t replyTimeLimitSeconds = 0;
    bool replyAsSoonAsReady = false;
    DreamFontSpec dreamViewFont;
    std::string dreamBackgroundPath;
    std::string dreamerType;
    int16_t wordWeightMultiplier = 0;
    int32_t autosaveMinutes = 0;
    bool hideFullscreenInfo = false;
    int32_t mainWindowWidth = 0;
    // Outside addresses; empty until the user sets them (the features then say they are not set up).
    std::string newsFeedHost;      // NewsFeedHost=: the host (or base address) of the news feeds
    std::string newsArticleHosts;  // NewsArticleHosts=: more hosts articles and pictures may come from
};

// What the writer takes from the program's state beside the values above.
struct SettingsWindowValues {
    FontSpec botFont;   // the character's reply box
    FontSpec userFont;  // the user's input box
    uint32_t masterVolumeLeft = 0xFFFF;  // the program's own output gain, left channel
    bool multiThreadBoxTicked = false;
    int32_t sceneSizeSlider = 700;
};

// Keys that other parts read from the settings text on their own.
inline constexpr std::string_view kSceneKey = "SceneUI=";
inline constexpr std::string_view kPersonalityKey = "Personality=";
inline constexpr std::string_view kLearningKey = "Learning=";
inline constexpr std::string_view kTalkativeKey = "Talkative=";
inline constexpr std::string_view kRunNumberKey = "RunNum=";
inline constexpr std::string_view kIntroKey = "Intro=";
inline constexpr std::string_view kFirstRunOverKey = "38FirstOver=";

// The keys of a chat box's stored font: name, size, bold, italic, colour.
enum class ChatFontBox { Character, User };
struct FontKeys {
    std::string name, size, bold, italic, color;
};
FontKeys fontKeys(ChatFontBox box);

// The whole file text in key order, ending in CR LF CR LF. Values never contain line breaks: a
// CR or LF inside a text value is written as a blank, so no value can add a line of its own.
std::string buildSettingsText(const SettingsValues& v, const SettingsWindowValues& w);
// "O" unless DreamerType is exactly "O" or "P"; the writer stores the normalised value back.
std::string normalisedDreamerType(const std::string& dreamerType);
// The value stored for the next run: one more than this run, stopping at 32767; 2 when this run's
// count could not be read (the next run is not the first).
int16_t nextRunNumber(const RunNumberValue& run);

// Reading rule: a key is found at the start of a line only, ignoring letter case; its value runs
// to the end of that line and is not taken when no line end follows.
std::optional<std::string> settingsValue(std::string_view text, std::string_view key);
// A switch or flag line ("Intro=True") present as a whole line, ignoring letter case.
bool settingsHasLine(std::string_view text, std::string_view line);
// The switch key's line "<key>True" is present, as settingsHasLine finds it.
bool settingsSwitchOn(std::string_view text, std::string_view key);

// Value forms. Numbers are read in the C locale; integers round to the nearest, halves to the
// even neighbour; a value that is not wholly a number, or does not fit, converts to nothing.
std::optional<double> numberValue(std::string_view value);
std::optional<int16_t> int16Value(std::string_view value);
std::optional<int32_t> int32Value(std::string_view value);
// Fractional values as written: up to seven significant digits, no trailing zeros ("9.75", "36").
std::string fractionText(double value);

// Reads the settings file whole; a missing or unreadable file reads as empty, silently.
std::string readSettingsFile(const std::string& path);
// The same, telling the two apart: a missing file reads as empty, a file that is there but cannot
// be read gives nothing (its contents must not be replaced by defaults).
std::optional<std::string> readSettingsFileChecked(const std::string& path);
// Writes the whole text through a temporary file, creating the Data folder when it is missing.
bool writeSettingsFile(const std::string& path, std::string_view text);

// Writes settings texts as writeSettingsFile does, but leaves a file alone when the text is byte
// for byte what the last successful write through this writer put at that path.
class SettingsFileWriter {
public:
    // False when a write fails; true when the file was written now or holds the text already.
    bool write(const std::string& path, std::string_view text);

private:
    std::map<std::string, std::string, std::less<>> lastWritten_;  // by path
};

// The keys the start-up load reads, applied to the values with their defaults (the window steps
// are loadAtStartup's). dataRoot is used for the dream picture's
// default path.
void readSettingsInto(std::string_view text, SettingsValues& v, const std::string& dataRoot);
// The run counter as the start-up window reads it: the value of "RunNum=" as text, and as a
// number when it converts to a 16-bit integer. A "RunNum=" line without a line end is found but
// not read; its number is 0.
RunNumberValue readRunNumber(std::string_view settingsText);
// The start click's intro rule: "Intro=True" turns it on, then "Intro=False" off; neither keeps it.
void applyIntroSwitch(std::string_view settingsText, bool& introOn);

// The keys a written file always holds, in file order, once each (a switch written only while on,
// or a value written only when set, is left out: its absence says something).
const std::vector<std::string>& keysAlwaysWritten();

// A stored settings text completed from the settings the program comes with: the bundled line of
// each key that the stored text lacks (or holds without a line end) goes before the stored lines, so
// no key read from the result is blank where the bundled settings give a value. A stored text
// holding none of the keys (empty, junk) is taken as nothing: the result is the bundled text.
struct CompletedSettings {
    std::string text;
    std::vector<std::string> keysTaken;  // without their "=", in file order
    bool nothingUsable = false;          // the stored text held none of the keys
};
CompletedSettings completeFromBundled(std::string_view stored, std::string_view bundled);

// Whether the text was written by a start that had no settings to read (an older program's, on an
// installation without its settings): the values a start always holds a number for (Learning=,
// Ego=, Love=, Horny=, SecsBtwnComments=) are all there and all blank. Its blanks hold nothing of
// the user's, and it marks no whole installation of the data folder.
bool writtenWithoutSettings(std::string_view settingsText);

// Whether this start is the first: the file lacks the line "38FirstOver=True".
bool isFirstRun(std::string_view settingsText);

}  // namespace zv
