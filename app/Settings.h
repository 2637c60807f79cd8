#pragma once
// The settings record: everything the program keeps in its settings file
// "VarnelCD.INI", held in memory for the run.
#include <string>
#include <system_error>

namespace varnel {

// The system's mail transport, when the settings name none.
inline constexpr const char* kDefaultSendmailPath = "/usr/sbin/sendmail";

// The settings variables, named as the rest of the program knows them.
struct Settings {
    // [User_Info]
    std::string UserFirstName = " ", UserLastName = " ", UserTitle = " ", UserFirm = " ", UserAddress = " ",
                UserCity = " ", UserState = " ", UserZip = " ", UserPhone = " ", UserFax = " ",
                UserCountry = " ", UserEmail = " ", UserSuite = " ", UserCompanyType = " ";
    std::string UserFullName = "   ";
    // [Location]
    int LocationMode = 0;
    std::string HDLocPath = " ";   // the install folder, without a trailing separator
    std::string CDLocPath = " ";   // the data folder, without a trailing separator
    std::string CDLocPrefix = " /";
    std::string AutoCADPath = " ";
    // [Multimedia]
    int SoundMode = 2;  // 0 NONE, 1 MINIMUM, 2 ALL
    std::string MpegPlaybackSetting = "1";
    // [Settings]
    bool BackgroundOff = false;
    int ShowIntros = 1, ShowWelcome = 1, ShowToolTips = 1, ToolTipDelay = 1000;
    // [Registration]: where the registration record goes and the mail
    // transport it leaves by; read, never written. An empty e-mail address
    // turns the online registration off. In the file the lines of the postal
    // address are separated by "|"; here by CR.
    std::string RegistrationEmailAddress, RegistrationFaxNumber, RegistrationPostalAddress, MessageFaxNumber;
    std::string SendmailPath = kDefaultSendmailPath;
    // The registration window's room: kept for the run only, never in the file.
    std::string UserRoom;
};

// Sound levels of [Multimedia] Sound.
enum SoundLevel { SOUND_NONE = 0, SOUND_MINIMUM = 1, SOUND_ALL = 2 };

// The name of the settings file and the folder it lives in:
// ${XDG_CONFIG_HOME:-$HOME/.config}/varnelcd/VarnelCD.INI, or another folder
// that the environment variable VARNELCD_CONFIG_DIR names (an absolute path),
// so that a catalogue of its own (a source tree's, run by ./run) keeps its
// own settings beside the installed one's.
inline constexpr const char* kSettingsFileName = "VarnelCD.INI";
inline constexpr const char* kSettingsFolderVariable = "VARNELCD_CONFIG_DIR";
std::string DefaultSettingsFolder();
std::string DefaultSettingsFile();
// The default install folder: ${XDG_DATA_HOME:-$HOME/.local/share}/varnelcd
std::string DefaultInstallFolder();

// Removes one trailing separator ("\" or "/") from a folder setting; a second
// one stays. The root folder "/" is kept as it is.
std::string WithoutTrailingSeparator(const std::string& folder);

// Reads every key of the record from the settings file (a missing file reads
// as empty). When the file exists but cannot be read, the record stays as it
// was and the answer is the error.
std::error_code LoadSettings(Settings& s, const std::string& settingsFile);
// Writes every key of the record back; keys it does not name stay as they
// are. Answers the error when the file could not be read or written, or
// std::errc::invalid_argument when a value holds a line break; the file then
// stays as it was.
std::error_code SaveSettings(const Settings& s, const std::string& settingsFile);

}  // namespace varnel
