#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Runs the fuzz target over its committed corpus and over a fixed number of variants of each
// entry (bytes changed, cut short, nested deeper), for builds without libFuzzer. The variants
// come from a fixed seed, so a failure repeats.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void runOne(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string variant(const std::string& input, std::mt19937& random)
{
    std::string v = input;
    const auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::size_t(random() % n); };
    switch (random() % 5) {
    case 0:  // one byte changed, possibly to one that is not UTF-8
        if (!v.empty())
            v[pick(v.size())] = char(random() % 256);
        break;
    case 1:  // cut short
        v.resize(pick(v.size() + 1));
        break;
    case 2:  // a deep value where a value may stand
        if (const auto at = v.find(':'); at != std::string::npos)
            v.insert(at + 1, std::string(300, '[') + std::string(300, ']'));
        break;
    case 3:  // a part repeated
        if (!v.empty()) {
            const std::size_t from = pick(v.size());
            v.insert(pick(v.size()), v.substr(from, 1 + pick(64)));
        }
        break;
    default:  // a number made huge
        if (const auto at = v.find_first_of("0123456789"); at != std::string::npos)
            v.insert(at, "1e99");
        break;
    }
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [VARIANTS_PER_ENTRY]\n", argv[0]);
        return 2;
    }
    const int variants = argc > 2 ? std::atoi(argv[2]) : 40;
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no corpus in %s\n", argv[1]);
        return 2;
    }
    std::mt19937 random(20261215);
    int inputs = 0;
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        const std::string entry = file.readAll().toStdString();
        runOne(entry);
        ++inputs;
        for (int i = 0; i < variants; ++i, ++inputs)
            runOne(variant(entry, random));
    }
    std::printf("%d inputs from %lld corpus entries passed\n", inputs, static_cast<long long>(names.size()));
    return 0;
}
