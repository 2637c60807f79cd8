#include "app/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "ini/IniFile.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// A folder named by the environment; only absolute paths count (a relative
// one would depend on the folder the program was started from).
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v == '/') ? std::string(v) : fallback;
}

// The user's home folder: $HOME, else the one the user database names.
std::string Home() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
    return "/";
}

// A missing text key reads as one blank, as the program has always read it.
constexpr std::string_view kMissing = " ";

}  // namespace

std::string DefaultSettingsFolder() {
    return EnvOr(kSettingsFolderVariable, EnvOr("XDG_CONFIG_HOME", Home() + "/.config") + "/varnelcd");
}

std::string DefaultSettingsFile() { return DefaultSettingsFolder() + "/" + kSettingsFileName; }

std::string DefaultInstallFolder() { return EnvOr("XDG_DATA_HOME", Home() + "/.local/share") + "/varnelcd"; }

std::string WithoutTrailingSeparator(const std::string& folder) {
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) {
        return folder.substr(0, folder.size() - 1);
    }
    return folder;
}

namespace {

// How a key's text stands for its settings variable.
enum class Form {
    Text,          // as it stands; a missing key reads as one blank
    Folder,        // a folder: read without one trailing separator
    LeadingDigit,  // a number read from the first character only, if a digit
    Number,        // a whole number (the profile rules), `fallback` when missing
    NumberText,    // a whole number kept as its text
    Flag,          // a number, true when not 0
    Sound,         // NONE, MINIMUM or ALL, any letter case; ALL otherwise
    Plain,         // trimmed; a missing key reads as ""
    PlainLines,    // as Plain, its lines separated by "|" in the file, by CR here
    Program,       // as Plain, the system's sendmail when empty
};

// Whether the key is read at load, written at save, or both.
enum class Way { Both, LoadOnly, SaveOnly };

struct Key {
    std::string_view section;
    std::string_view key;
    Form form;
    std::string Settings::*text = nullptr;
    int Settings::*number = nullptr;
    bool Settings::*flag = nullptr;
    int fallback = 0;
    Way way = Way::Both;
};

constexpr Key TextKey(std::string_view section, std::string_view key, std::string Settings::*m, Form form = Form::Text,
                      Way way = Way::Both) {
    return {section, key, form, m, nullptr, nullptr, 0, way};
}
constexpr Key NumberKey(std::string_view section, std::string_view key, int Settings::*m, int fallback,
                        Form form = Form::Number) {
    return {section, key, form, nullptr, m, nullptr, fallback, Way::Both};
}

// Every key of the settings file, in the order a save writes them. Load and
// save both walk this table.
constexpr Key kKeys[] = {
    TextKey("User_Info", "Name", &Settings::UserFullName, Form::Text, Way::SaveOnly),
    TextKey("User_Info", "First", &Settings::UserFirstName),
    TextKey("User_Info", "Last", &Settings::UserLastName),
    TextKey("User_Info", "Title", &Settings::UserTitle),
    TextKey("User_Info", "Firm", &Settings::UserFirm),
    TextKey("User_Info", "Address", &Settings::UserAddress),
    TextKey("User_Info", "City", &Settings::UserCity),
    TextKey("User_Info", "State", &Settings::UserState),
    TextKey("User_Info", "Zipcode", &Settings::UserZip),
    TextKey("User_Info", "Phone", &Settings::UserPhone),
    TextKey("User_Info", "Fax", &Settings::UserFax),
    TextKey("User_Info", "Country", &Settings::UserCountry),
    TextKey("User_Info", "E-mail", &Settings::UserEmail),
    TextKey("User_Info", "Suite", &Settings::UserSuite),
    TextKey("User_Info", "TypeOfCompany", &Settings::UserCompanyType),
    NumberKey("Location", "LocMode", &Settings::LocationMode, 0, Form::LeadingDigit),
    TextKey("Location", "HDLoc", &Settings::HDLocPath, Form::Folder),
    TextKey("Location", "CDLoc", &Settings::CDLocPath, Form::Folder),
    TextKey("Location", "AutoCAD", &Settings::AutoCADPath, Form::Folder),
    NumberKey("Multimedia", "Sound", &Settings::SoundMode, SOUND_ALL, Form::Sound),
    {"Multimedia", "MpegPlayback", Form::NumberText, &Settings::MpegPlaybackSetting, nullptr, nullptr, 1},
    {"Settings", "NoBackground", Form::Flag, nullptr, nullptr, &Settings::BackgroundOff, 0, Way::LoadOnly},
    NumberKey("Settings", "Welcome", &Settings::ShowWelcome, 1),
    NumberKey("Settings", "Intros", &Settings::ShowIntros, 1),
    NumberKey("Settings", "ToolTips", &Settings::ShowToolTips, 1),
    NumberKey("Settings", "ToolTipInterval", &Settings::ToolTipDelay, 1000),
    TextKey("Registration", "RegistrationEmailAddress", &Settings::RegistrationEmailAddress, Form::Plain, Way::LoadOnly),
    TextKey("Registration", "RegistrationFaxNumber", &Settings::RegistrationFaxNumber, Form::Plain, Way::LoadOnly),
    TextKey("Registration", "RegistrationPostalAddress", &Settings::RegistrationPostalAddress, Form::PlainLines,
            Way::LoadOnly),
    TextKey("Registration", "MessageFaxNumber", &Settings::MessageFaxNumber, Form::Plain, Way::LoadOnly),
    TextKey("Registration", "SendmailPath", &Settings::SendmailPath, Form::Program, Way::LoadOnly),
};

// The names of the sound levels, by level.
constexpr std::string_view kSoundNames[] = {"NONE", "MINIMUM", "ALL"};

void Read(Settings& s, const Key& k, const IniFile& ini) {
    const std::optional<std::string> value = ini.Get(k.section, k.key);
    const std::string text = value ? *value : std::string(kMissing);
    switch (k.form) {
        case Form::Text: s.*k.text = text; break;
        case Form::Folder: s.*k.text = WithoutTrailingSeparator(text); break;
        case Form::LeadingDigit:
            if (!text.empty() && text[0] >= '0' && text[0] <= '9') s.*k.number = text[0] - '0';
            break;
        case Form::Number: s.*k.number = ProfileInt(value, k.fallback); break;
        case Form::NumberText: s.*k.text = std::to_string(ProfileInt(value, k.fallback)); break;
        case Form::Flag: s.*k.flag = ProfileInt(value, k.fallback) != 0; break;
        case Form::Plain: s.*k.text = Trim(value.value_or("")); break;
        case Form::PlainLines:
            s.*k.text = Trim(value.value_or(""));
            for (char& c : s.*k.text)
                if (c == '|') c = '\r';
            break;
        case Form::Program:
            s.*k.text = Trim(value.value_or(""));
            if ((s.*k.text).empty()) s.*k.text = kDefaultSendmailPath;
            break;
        case Form::Sound: {
            s.*k.number = k.fallback;
            for (int level = SOUND_NONE; level <= SOUND_ALL; ++level)
                if (EqualsNoCase(text, kSoundNames[level])) s.*k.number = level;
            break;
        }
    }
}

std::string Written(const Settings& s, const Key& k) {
    switch (k.form) {
        case Form::Text:
        case Form::Folder:
        case Form::NumberText:
        case Form::Plain:
        case Form::Program: return s.*k.text;
        case Form::PlainLines: {
            std::string text = s.*k.text;
            for (char& c : text)
                if (c == '\r') c = '|';
            return text;
        }
        case Form::Sound: {
            const int level = s.*k.number;
            return std::string(kSoundNames[level >= SOUND_NONE && level <= SOUND_ALL ? level : SOUND_ALL]);
        }
        case Form::LeadingDigit:
        case Form::Number: return std::to_string(s.*k.number);
        case Form::Flag: return s.*k.flag ? "1" : "0";
    }
    return {};
}

}  // namespace

std::error_code LoadSettings(Settings& s, const std::string& settingsFile) {
    // One read of the file serves every key.
    const IniFile ini = IniFile::Load(settingsFile);
    if (ini.ReadError()) return ini.ReadError();
    for (const Key& k : kKeys)
        if (k.way != Way::SaveOnly) Read(s, k, ini);
    // What the program derives from the keys.
    s.UserFullName = s.UserFirstName + " " + s.UserLastName;
    s.CDLocPrefix = s.CDLocPath + "/";
    return {};
}

std::error_code SaveSettings(const Settings& s, const std::string& settingsFile) {
    IniFile ini = IniFile::Load(settingsFile);
    if (ini.ReadError()) return ini.ReadError();
    bool refused = false;
    for (const Key& k : kKeys)
        if (k.way != Way::LoadOnly) refused |= !ini.Set(k.section, k.key, Written(s, k));
    // The system database beside the data folder, for the programs that
    // read it from the settings file.
    refused |= !ini.Set("Options", "SystemDB", s.CDLocPath + "/system.dat");
    // A value with a line break is not written, nor is any other: the file
    // keeps the record it had as a whole.
    if (refused) return std::make_error_code(std::errc::invalid_argument);
    return ini.Write(settingsFile);
}

}  // namespace varnel
