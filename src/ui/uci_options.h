// The engine's UCI options: what "uci" lists and what "setoption" sets.
#pragma once

// The transposition table's size in MiB, as the Hash option names it; the
// default gives the table its usual 1198372 entries.
constexpr int HASH_DEFAULT_MIB = 32;
constexpr int HASH_MAX_MIB = 4096;
extern int hash_mib;

// Entries of 28 bytes that fit in the given MiB.
long long hash_entries_for(int mib);

// The "option" lines of the answer to "uci".
void print_uci_options();

// Obeys the words after "setoption"; a name it does not know, or a value it
// cannot use, gets an "info string" and changes nothing.
void set_uci_option(const char* rest);
