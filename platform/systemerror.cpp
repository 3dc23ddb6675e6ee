// German texts of the errno values that files and processes give.
#include "platform/systemerror.h"

#include <cerrno>

namespace platform {

// Maps an errno value to a fixed German phrase without a full stop, so that it can stand inside a
// longer message. The number comes in as an argument and errno itself is not read, so a caller
// should save it before another call can overwrite it.
std::string SystemErrorText(int error_number) {
    switch (error_number) {
    case ENOENT: return "die Datei oder der Ordner fehlt";
    case ENOTDIR: return "ein Teil des Pfades ist kein Ordner";
    case EISDIR: return "das ist ein Ordner";
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case EROFS: return "das Dateisystem ist nur lesbar";
    case ENOSPC: return "kein Platz mehr auf dem Datenträger";
    case EDQUOT: return "das Speicherkontingent ist erschöpft";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case ELOOP: return "zu viele symbolische Verweise";
    case EIO: return "Ein-/Ausgabefehler";
    case ENOMEM: return "nicht genug Speicher";
    case EMFILE:
    case ENFILE: return "zu viele offene Dateien";
    case ENOEXEC: return "kein ausführbares Programm";
    case ETXTBSY: return "die Datei wird gerade geschrieben";
    case EFBIG: return "die Datei ist zu groß";
    case EBADF: return "keine gültige Datei";
    // On Linux EWOULDBLOCK is the same number and lands here too; a separate case for it would not
    // compile.
    case EAGAIN: return "gerade nicht verfügbar";
    case ECHILD: return "kein solcher Kindprozess";
    case E2BIG: return "die Argumente sind zu lang";
    // Keeps the number, so an unlisted error can still be identified.
    default: return "Systemfehler " + std::to_string(error_number);
    }
}

} // namespace platform
