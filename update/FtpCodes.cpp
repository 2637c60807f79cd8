/*
 * Builds the texts shown when an update's transfer fails. TransferFailureText chooses a message
 * from the code's value and from whether a file was being fetched. It hands login refusals,
 * certificate-file problems and mismatched downloads to their own builders. Most messages end with
 * CodeLine, which gives the code's number and its category's message. Any failure it does not
 * single out falls back to the advice to check the Internet connection.
 */
#include "update/FtpCodes.h"

namespace varnel {

namespace {

// This is separated from the message by a blank line; for example, code 25798 gives "\r\n\r\nError
// 25798:  " followed by code.message().
std::string CodeLine(std::error_code code) {
    return "\r\n\r\nError " + std::to_string(code.value()) + ":  " + code.message();
}

}  // namespace

std::string FtpFailureText(std::error_code code) {
    return "You must have a working Internet connection on this computer. Make sure you are connect to the "
           "Internet before using this feature." +
           CodeLine(code);
}

// There is no code line here: `why` is placed after the settings file's name, for example "cannot
// be read (No such file or directory)".
std::string CaFileFailureText(const std::string& caFile, const std::string& settingsFile, const std::string& why) {
    return "The certificate file " + caFile + " that UpdateCAFile names under [Update] in " + settingsFile + " " +
           why + ". Name a file of certificates in PEM form, or leave UpdateCAFile empty for the system's "
           "certificate authorities.";
}

namespace {

// The server's name as a netrc line names it: without the port.
std::string MachineName(const std::string& host) {
    // A bracketed host loses its brackets and port, so "[::1]:21" gives "::1". Otherwise
    // everything before the first colon is kept, so "host:2121" gives "host", and a host with no
    // colon is kept whole.
    if (!host.empty() && host.front() == '[') return host.substr(1, host.find(']') - 1);
    return host.substr(0, host.find(':'));
}

}  // namespace

std::string LoginRefusedText(std::error_code code, const TransferContext& context) {
    // When no settings file is known, the message names it generically.
    const std::string settings = context.settingsFile.empty() ? std::string("the settings file") : context.settingsFile;
    // An empty account means the anonymous login was refused, so the message explains how to set
    // up an account instead.
    if (context.account.empty()) {
        return "The update server refused the anonymous login. For an account of your own, set UpdateAccount under "
               "[Update] in " +
               settings + " and write its password into the password file " + context.netrcFile +
               ", beside the settings file." + CodeLine(code);
    }
    // The password is never put in the text; the line shows "password ..." as a pattern to check
    // or copy.
    const std::string line = "machine " + MachineName(context.host) + " login " + context.account + " password ...";
    // When the password file is there, the user is told to check the line in it. Otherwise they
    // are told to create the file with that line, readable only by them.
    const std::string where =
        context.netrcFound
            ? "Its password is kept in the password file " + context.netrcFile +
                  ", beside the settings file: check the password on the line \"" + line + "\" there."
            : "Its password goes into the password file " + context.netrcFile +
                  ", beside the settings file, which is not there: write the line \"" + line +
                  "\" into it, readable by you only (chmod 600).";
    return "The update server refused the login of the account " + context.account + ". " + where + CodeLine(code);
}

std::string MismatchText(std::error_code code, const std::string& file) {
    return "The file " + file + " from the update server does not match the update list." + CodeLine(code);
}

std::string TransferFailureText(std::error_code code, const std::string& file, const TransferContext& context) {
    // An empty file name means the failure happened while connecting or logging in, before any
    // download.
    const bool connecting = file.empty();
    const std::string settings =
        context.settingsFile.empty() ? std::string("the settings file") : context.settingsFile;
    switch (static_cast<FtpErrc>(code.value())) {
    case kFtpSecureFailed: return "A secure connection was refused by the update server." + CodeLine(code);
    case kFtpPlainOnly:
        return "The update server offers only plain FTP, without a secure connection, so nothing was fetched. For "
               "a server on this machine, set AllowPlainFTP=1 under [Update] in " +
               settings + "." + CodeLine(code);
    case kFtpNoGreeting: return "The update server accepted the connection but did not answer." + CodeLine(code);
    case kFtpCaFileUnusable:
        // This uses the fixed reason kNoUsableCertificate and, like every certificate-file
        // message, has no code line.
        return CaFileFailureText(context.caFile, settings, kNoUsableCertificate);
    case kFtpLoginFailed: return LoginRefusedText(code, context);
    case kFtpCertificateFailed:
        return "The update server's certificate could not be verified, so no secure connection was made." +
               CodeLine(code);
    case kFtpBadParameter: return "The update server's address in the settings cannot be used." + CodeLine(code);
    case kFtpTooLarge:
    case kFtpDigestMismatch: return MismatchText(code, file);
    case kFtpFileUnavailable:
    case kFtpAccessDenied:
        // While connecting, these codes break out to the connection advice at the end, because no
        // file was being offered.
        if (connecting) break;
        return "The update server does not offer the file " + file + "." + CodeLine(code);
    case kFtpCreateLocal:
    case kFtpWriteLocal:
        return "The file " + file + " could not be saved in the download folder." + CodeLine(code);
    case kFtpEndOfData:
    case kFtpReadFailed:
    case kFtpHostClosed:
    case kFtpNoDataConnection:
    case FtpErrc{25730}:  // data connection closed
        if (connecting) break;
        return "The update server closed the connection during the download." + CodeLine(code);
    case kFtpTimedOut:
        if (connecting) break;
        return "The update server stopped sending during the download." + CodeLine(code);
    case kFtpUnexpectedReply:
    case FtpErrc{25727}:  // unknown problem with server
        return "The update server gave an answer the catalogue does not understand." + CodeLine(code);
    default: break;
    }
    // Reaching the server or logging in failed.
    return FtpFailureText(code);
}

}  // namespace varnel
