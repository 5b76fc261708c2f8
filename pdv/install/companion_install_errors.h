#pragma once
// What the operator reads when installing a companion program fails: the
// cause in Portuguese, without addresses, status codes or library texts,
// which go to the log instead.

#include <exception>
#include <stdexcept>
#include <string>

namespace pdv {

// An archive larger than an installer accepts.
class CompanionArchiveTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why reading the feed or downloading the archive failed, as the end of a
// sentence ("Falha no download: " + this): a lost or refused connection, a
// server that took too long, refused or did not have the file, a feed that
// names no archive, an unsafe address, an archive too large, a file that
// could not be written here.
std::string companionFailureReason(std::exception_ptr error);

// The same for an answer with an HTTP status other than 200.
std::string companionStatusReason(unsigned status);

// Why unpacking failed: an entry that would land outside the program's
// folder keeps its own text (it names the entry, from the archive); any
// other failure is a file that could not be written here.
std::string companionExtractionReason(std::exception_ptr error);

}  // namespace pdv
