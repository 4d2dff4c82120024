// Word database module lxrnatw2: words, definitions, antonym tests and
// answer keys of range indexes 3 to 52.
//
// The tables are generated from WordNet 3.0 by tools/wordnetgen, every text
// in an array as large as the caller's buffer for it (no pointers, nothing
// to relocate on loading); the four operations only copy them into buffers
// that the caller owns. The caller passes the global range index, so every
// index here counts from 3.
#include "avocab.h"

#include "defndat2.h"
#include "tests2.h"
#include "worddat2.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t first_range = 3;
constexpr std::uint32_t range_count = 50;
constexpr std::uint32_t range_words = avocab_range_words;
constexpr std::uint32_t range_questions = avocab_answer_count;
constexpr std::uint32_t question_texts = avocab_slot_count;

static_assert(sizeof(word_dat2) / sizeof(word_dat2[0]) == range_count * range_words);
static_assert(sizeof(defn_dat2) / sizeof(defn_dat2[0]) == range_count * range_words);
static_assert(sizeof(test_array2) / sizeof(test_array2[0]) == range_count * range_questions * question_texts);
static_assert(sizeof(answer_array2) / sizeof(answer_array2[0]) == range_count * range_questions);

const char bad_word[] = "{invalid word reference}";
const char bad_defn[] = "{invalid definition reference}";

// Unsigned, so an index below 3 wraps round and fails the test as well.
bool holds(std::uint32_t range)
{
    return range - first_range < range_count;
}

} // namespace

AVOCAB_EXPORT void set_answers2(std::uint32_t tindex, std::uint32_t* tans)
{
    for (std::uint32_t i = 0; i < range_questions; ++i)
        tans[i] = holds(tindex) ? answer_array2[(tindex - first_range) * range_questions + i] : avocab_no_answer;
}

AVOCAB_EXPORT void get_test2(std::uint32_t tindex, std::uint32_t qindex, char* tqst)
{
    if (!holds(tindex)) {
        for (std::uint32_t i = 0; i < question_texts; ++i)
            tqst[avocab_slot_size * i] = '\0';
        return;
    }
    const std::uint32_t k = (tindex - first_range) * range_questions * question_texts + qindex * question_texts;
    for (std::uint32_t i = 0; i < question_texts; ++i)
        std::strcpy(tqst + avocab_slot_size * i, test_array2[k + i]);
}

AVOCAB_EXPORT void lookup_word2(std::uint32_t range_id, std::uint32_t word_id, char* word_str, char* defn_str)
{
    if (!holds(range_id)) {
        std::strcpy(word_str, bad_word);
        std::strcpy(defn_str, bad_defn);
        return;
    }
    const std::uint32_t n = (range_id - first_range) * range_words + word_id;
    std::strcpy(word_str, word_dat2[n]);
    std::strcpy(defn_str, defn_dat2[n]);
}

AVOCAB_EXPORT void lookup_word2w(std::uint32_t range_id, const char* word_str, char* defn_str, std::uint32_t range_size)
{
    if (holds(range_id)) {
        std::uint32_t lookup = (range_id - first_range) * range_words;
        const std::uint32_t lookup_end = lookup + range_size;
        for (; lookup < lookup_end; ++lookup) {
            if (std::strcmp(word_dat2[lookup], word_str) == 0) {
                std::strcpy(defn_str, defn_dat2[lookup]);
                return;
            }
        }
    }
    std::strcpy(defn_str, bad_defn);
}

namespace {

// Ordinal base 1: the operations sit at the even ordinals 2, 4, 6 and 8.
const AVocabProc export_procs[8] = {
    nullptr, reinterpret_cast<AVocabProc>(&set_answers2), nullptr, reinterpret_cast<AVocabProc>(&get_test2),
    nullptr, reinterpret_cast<AVocabProc>(&lookup_word2), nullptr, reinterpret_cast<AVocabProc>(&lookup_word2w),
};

} // namespace

AVOCAB_EXPORT const AVocabExportTable lexorin_export_table = {1, 8, export_procs};
