#pragma once
// Every outward address of the game, in one place. Menus open pages by key; nothing else in
// the game holds an address.
//
//   Links::Open("rate");
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

struct LinkEntry {
    std::string_view key;
    std::string_view address;
};

// The address table. Change pages here and nowhere else.
inline constexpr std::array<LinkEntry, 8> kLinkTable{{
    {"store", "https://turnbuckle.example.com/store"},
    {"rate", "https://turnbuckle.example.com/store#rate"},
    {"share", "https://turnbuckle.example.com/store"},
    {"moreGames", "https://turnbuckle.example.com/games"},
    {"privacy", "https://turnbuckle.example.com/privacy"},
    {"promo1", "https://turnbuckle.example.com/games#1"},
    {"promo2", "https://turnbuckle.example.com/games#2"},
    {"promo3", "https://turnbuckle.example.com/games#3"},
}};

// Opens the pages of the table with the desktop's opener (or a recorder in tests).
struct Links {
    // Off: Open logs what it would open and starts nothing (tests, --no-open).
    static bool enabled;

    // Address of a key, or "" when the table has none.
    static std::string_view Address(std::string_view key);
    // Opens the page of a key. An unknown key opens nothing and is logged. Returns whether a
    // page was handed to the opener.
    static bool Open(std::string_view key);
    // Keys opened so far (recorded whether or not opening is enabled), oldest first.
    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

// Hands an address to the system. The desktop one runs "xdg-open <address>" directly,
// never through a shell.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual bool OpenAddress(std::string_view address) = 0;
};

}  // namespace tb
