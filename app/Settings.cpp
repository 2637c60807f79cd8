#include "app/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/ini/IniFile.h"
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

std::string DefaultSettingsFolder() { return EnvOr("XDG_CONFIG_HOME", Home() + "/.config") + "/varnelcd"; }

std::string DefaultSettingsFile() { return DefaultSettingsFolder() + "/" + kSettingsFileName; }

std::string DefaultInstallFolder() { return EnvOr("XDG_DATA_HOME", Home() + "/.local/share") + "/varnelcd"; }

std::string WithoutTrailingSeparator(const std::string& folder) {
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) {
        return folder.substr(0, folder.size() - 1);
    }
    return folder;
}

bool LoadSettings(Settings& s, const std::string& settingsFile) {
    // One read of the file serves every key.
    const IniFile ini = IniFile::Load(settingsFile);
    auto text = [&](std::string_view section, std::string_view key) {
        auto v = ini.Get(section, key);
        return v ? *v : std::string(kMissing);
    };
    auto integer = [&](std::string_view section, std::string_view key, int def) {
        return ProfileInt(ini.Get(section, key), def);
    };

    s.UserFirstName = text("User_Info", "First");
    s.UserLastName = text("User_Info", "Last");
    s.UserFullName = s.UserFirstName + " " + s.UserLastName;
    s.UserTitle = text("User_Info", "Title");
    s.UserFirm = text("User_Info", "Firm");
    s.UserAddress = text("User_Info", "Address");
    s.UserCity = text("User_Info", "City");
    s.UserState = text("User_Info", "State");
    s.UserZip = text("User_Info", "Zipcode");
    s.UserPhone = text("User_Info", "Phone");
    s.UserFax = text("User_Info", "Fax");
    s.UserCountry = text("User_Info", "Country");
    s.UserEmail = text("User_Info", "E-mail");
    s.UserSuite = text("User_Info", "Suite");
    s.UserCompanyType = text("User_Info", "TypeOfCompany");

    const std::string locMode = text("Location", "LocMode");
    if (!locMode.empty() && locMode[0] >= '0' && locMode[0] <= '9') s.LocationMode = locMode[0] - '0';
    s.HDLocPath = WithoutTrailingSeparator(text("Location", "HDLoc"));
    s.CDLocPath = WithoutTrailingSeparator(text("Location", "CDLoc"));
    s.CDLocPrefix = s.CDLocPath + "/";
    s.AutoCADPath = WithoutTrailingSeparator(text("Location", "AutoCAD"));

    const std::string sound = UCase(text("Multimedia", "Sound"));
    s.SoundMode = sound == "ALL" ? SOUND_ALL : sound == "MINIMUM" ? SOUND_MINIMUM : sound == "NONE" ? SOUND_NONE
                                                                                                    : SOUND_ALL;
    s.MpegPlaybackSetting = std::to_string(integer("Multimedia", "MpegPlayback", 1));

    s.BackgroundOff = integer("Settings", "NoBackground", 0) != 0;
    s.ShowIntros = integer("Settings", "Intros", 1);
    s.ShowWelcome = integer("Settings", "Welcome", 1);
    s.ShowToolTips = integer("Settings", "ToolTips", 1);
    s.ToolTipDelay = integer("Settings", "ToolTipInterval", 1000);

    auto plain = [&](std::string_view key) { return Trim(ini.Get("Registration", key).value_or("")); };
    s.RegistrationEmailAddress = plain("RegistrationEmailAddress");
    s.RegistrationFaxNumber = plain("RegistrationFaxNumber");
    s.RegistrationPostalAddress = plain("RegistrationPostalAddress");
    for (char& c : s.RegistrationPostalAddress)
        if (c == '|') c = '\r';
    s.MessageFaxNumber = plain("MessageFaxNumber");
    s.SendmailPath = plain("SendmailPath");
    if (s.SendmailPath.empty()) s.SendmailPath = kDefaultSendmailPath;
    return true;
}

void SaveSettings(const Settings& s, const std::string& settingsFile) {
    IniFile ini = IniFile::Load(settingsFile);
    ini.Set("User_Info", "Name", s.UserFullName);
    ini.Set("User_Info", "First", s.UserFirstName);
    ini.Set("User_Info", "Last", s.UserLastName);
    ini.Set("User_Info", "Title", s.UserTitle);
    ini.Set("User_Info", "Firm", s.UserFirm);
    ini.Set("User_Info", "Address", s.UserAddress);
    ini.Set("User_Info", "City", s.UserCity);
    ini.Set("User_Info", "State", s.UserState);
    ini.Set("User_Info", "Zipcode", s.UserZip);
    ini.Set("User_Info", "Phone", s.UserPhone);
    ini.Set("User_Info", "Fax", s.UserFax);
    ini.Set("User_Info", "Country", s.UserCountry);
    ini.Set("User_Info", "E-mail", s.UserEmail);
    ini.Set("User_Info", "Suite", s.UserSuite);
    ini.Set("User_Info", "TypeOfCompany", s.UserCompanyType);
    ini.Set("Location", "LocMode", std::to_string(s.LocationMode));
    ini.Set("Location", "HDLoc", s.HDLocPath);
    ini.Set("Location", "CDLoc", s.CDLocPath);
    ini.Set("Location", "AutoCAD", s.AutoCADPath);
    ini.Set("Multimedia", "Sound", s.SoundMode == SOUND_NONE      ? "NONE"
                                   : s.SoundMode == SOUND_MINIMUM ? "MINIMUM"
                                                                  : "ALL");
    ini.Set("Multimedia", "MpegPlayback", s.MpegPlaybackSetting);
    ini.Set("Settings", "Welcome", std::to_string(s.ShowWelcome));
    ini.Set("Settings", "Intros", std::to_string(s.ShowIntros));
    ini.Set("Settings", "ToolTips", std::to_string(s.ShowToolTips));
    ini.Set("Settings", "ToolTipInterval", std::to_string(s.ToolTipDelay));
    ini.Set("Options", "SystemDB", s.CDLocPath + "/system.dat");
    ini.Save(settingsFile);
}

}  // namespace varnel
