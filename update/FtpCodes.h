#pragma once
// The messages of the update's failed transfers (codes: ports/FtpClient.h).
#include <string>

#include "ports/FtpClient.h"

namespace varnel {

// A downloaded archive's bytes did not give the digest the list names.
inline constexpr FtpErrc kFtpDigestMismatch{25798};

// The message of a failure to reach or log in to the server: a working
// Internet connection is what the user must check.
std::string FtpFailureText(std::error_code code);
// What a failure's message names besides the remote file: the settings file
// that holds the update's settings, the file of certificate authorities
// the connection used ("" for the system's), and the login: the server's
// host ("name" or "name:port"), the account ("" for anonymous) and the
// password file where its password is kept (whether it is there or not).
struct TransferContext {
    std::string settingsFile;
    std::string caFile;
    std::string host;
    std::string account;
    std::string netrcFile;
    bool netrcFound = false;
};
// The message of a failed step, by what went wrong, each with the code's line
// below it: `file` is the remote file being fetched ("" while connecting).
std::string TransferFailureText(std::error_code code, const std::string& file, const TransferContext& context = {});
// The message of the file of certificate authorities that UpdateCAFile names
// in `settingsFile`, which the update cannot use, and why ("cannot be read
// (No such file or directory)"). Every cause of such a file has this one
// message, without a code: it is the settings that need mending.
std::string CaFileFailureText(const std::string& caFile, const std::string& settingsFile, const std::string& why);
// Why a file of certificate authorities that could be read is of no use.
inline constexpr const char* kNoUsableCertificate = "holds no certificate the update can use";
// The message of a login the server refused: the account (or the anonymous
// login) and where its password is kept, with the code's line below it.
std::string LoginRefusedText(std::error_code code, const TransferContext& context);
// The message of a download that is not what the update list says it is.
std::string MismatchText(std::error_code code, const std::string& file);
inline constexpr const char* kFtpFailureTitle = "Internet Update Failed";

}  // namespace varnel
