/*
 * Gives the FTP transfer codes their texts through a single error category. FtpErrc values become
 * error_codes of this category, and its message looks the number up in a fixed table. A number
 * without an entry gets a generic download text instead. The category is a function-local static,
 * so every code refers to the same object and compares equal by category.
 */
#include "ports/FtpClient.h"

#include <map>

namespace varnel {

namespace {

class FtpCodes : public std::error_category {
public:
    const char* name() const noexcept override { return "ftp"; }
    std::string message(int code) const override {
        // Built once, on the first call, and read-only afterwards; C++ makes the initialisation of
        // a local static thread-safe, so message may be called from any thread. The keys are the
        // numbers the FtpErrc constants carry; 25794 to 25799 are the texts for the secure
        // connection, the missing greeting and the checksum.
        static const std::map<int, const char*> texts = {
            {25701, "Network subsystem failed to initialize"},
            {25703, "No handles available to this process"},
            {25704, "Invalid handle passed to function"},
            {25705, "Invalid handle passed to function"},
            {25706, "Memory allocation failed"},
            {25707, "Invalid parameter passed to function"},
            {25708, "Invalid socket descriptor passed to function"},
            {25709, "Invalid host name specified"},
            {25710, "Unable to accept connection from server"},
            {25711, "Unable to establish connection with server"},
            {25712, "Unable to determine peer host address"},
            {25713, "Unable to bind to socket"},
            {25714, "Unable to listen for connections"},
            {25715, "Failed to read data from server"},
            {25716, "Failed to write data to server"},
            {25717, "Operation should be retried"},
            {25718, "Internal buffer overflow"},
            {25719, "End of data stream on socket"},
            {25720, "Blocking operation in progress"},
            {25721, "No blocking operation in progress"},
            {25722, "Operation timed out waiting for response from server"},
            {25723, "Unable to synchronize with server"},
            {25724, "Remote host closed connection"},
            {25725, "Remote host is not ready, try again later"},
            {25726, "Remote host is not available"},
            {25727, "Unknown problem with server"},
            {25728, "Unable to create data connection"},
            {25729, "Data connection alread established"},
            {25730, "Data connection closed"},
            {25731, "Operation canceled by client"},
            {25732, "Data connection is read-only"},
            {25733, "Data connection is write-only"},
            {25734, "Invalid file type specified"},
            {25735, "Data connection is passive"},
            {25736, "Unable to determine server address"},
            {25737, "Unable to create local file"},
            {25738, "Unable to open local file"},
            {25739, "Unable to read from local file"},
            {25740, "Unable to write to local file"},
            {25741, "Unable to login to server"},
            {25742, "Unable to open data connection to server"},
            {25743, "Remote file is unavailable"},
            {25744, "Insufficient storage on server"},
            {25745, "Invalid command specified"},
            {25746, "Invalid command argument specified"},
            {25747, "Command not implemented on this server"},
            {25748, "Invalid command sequence"},
            {25749, "No user logged in on server"},
            {25750, "Account required for storing files"},
            {25751, "Unable to access file on server"},
            {25752, "File exceeded storage allocation"},
            {25753, "Invalid file name specified"},
            {25754, "Unexpected result code returned by server"},
            {25755, "Unable to restart file transfers on this server"},
            {25794, "Unable to use the certificate authorities file"},
            {25795, "Server accepted the connection but sent no reply"},
            {25796, "Server offers no secure connection"},
            {25797, "Unable to verify the server's certificate"},
            {25798, "Downloaded file does not match its checksum"},
            {25799, "Unable to make a secure connection with server"},
        };
        // The search is by exact number, so an error_code holds its text only if its value is one
        // of the keys above.
        const auto it = texts.find(code);
        // A number with no entry, such as 25760, or one outside the table's range, such as 1,
        // answers "Error during FTP download".
        return it == texts.end() ? "Error during FTP download" : it->second;
    }
};

}  // namespace

const std::error_category& FtpCategory() {
    // std::error_code compares categories by address, so this single object is what makes FtpErrc
    // codes from different places compare equal.
    static const FtpCodes category;
    return category;
}

}  // namespace varnel
