// Builds the game's two word lists from the system word lists:
//   dictionary.txt          every word of the large list written only with
//                           the letters a-z (so no proper nouns, no
//                           apostrophes, no accents), 4 letters or more,
//                           in upper case;
//   computerdictionary.txt  the words of the small (common words) list of 4
//                           to 10 letters that are also in dictionary.txt.
// Output: one word per line, LF line ends, input order, no duplicates.
//
// usage: make_wordlists <large list> <small list> <dictionary out> <computer out>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

bool PlainWord(const std::string& line, std::size_t minLength, std::size_t maxLength)
{
    if (line.size() < minLength || line.size() > maxLength)
        return false;
    for (char c : line)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool ReadWords(const char* path, std::size_t minLength, std::size_t maxLength, std::vector<std::string>& out)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << "make_wordlists: cannot read " << path << '\n';
        return false;
    }
    std::unordered_set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (PlainWord(line, minLength, maxLength) && seen.insert(line).second)
            out.push_back(Upper(line));
    }
    return true;
}

bool Write(const char* path, const std::vector<std::string>& words)
{
    const std::string temp = std::string(path) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const std::string& w : words)
            out << w << '\n';
        if (!out) {
            std::cerr << "make_wordlists: cannot write " << temp << '\n';
            return false;
        }
    }
    return std::rename(temp.c_str(), path) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: make_wordlists <large list> <small list> <dictionary out> <computer out>\n";
        return 2;
    }
    std::vector<std::string> dictionary;
    std::vector<std::string> common;
    if (!ReadWords(argv[1], 4, 90, dictionary) || !ReadWords(argv[2], 4, 10, common))
        return 1;
    const std::unordered_set<std::string> known(dictionary.begin(), dictionary.end());
    std::vector<std::string> computer;
    for (const std::string& w : common)
        if (known.contains(w))
            computer.push_back(w);
    if (dictionary.empty() || computer.empty()) {
        std::cerr << "make_wordlists: no usable words in the input lists\n";
        return 1;
    }
    return Write(argv[3], dictionary) && Write(argv[4], computer) ? 0 : 1;
}
