// Interface between the trainer and the word database modules.
//
// Nothing is allocated across the boundary: every operation reads its
// inputs from and writes its results into buffers that the caller owns,
// and returns nothing. The modules are bound by export ordinal through
// the export table below; ELF has no ordinals of its own.
#pragma once

#include <cstddef>
#include <cstdint>

// Buffer sizes, terminating zero included.
inline constexpr std::size_t avocab_word_size = 31; // word: at most 30 letters
inline constexpr std::size_t avocab_defn_size = 71; // definition: at most 70 characters
inline constexpr std::size_t avocab_slot_size = 50; // one text of a test question
inline constexpr std::size_t avocab_slot_count = 6; // question line and five choices
inline constexpr std::size_t avocab_question_size = avocab_slot_size * avocab_slot_count;
inline constexpr std::size_t avocab_answer_count = 15;  // questions per test
inline constexpr std::uint32_t avocab_range_words = 75; // words per range
inline constexpr std::uint32_t avocab_no_answer = 5;    // answer-key fallback, "(No answer)"

extern "C" {
// Answer key of a range: 15 choice indexes 0 to 4 (5 for a range the module lacks).
typedef void (*ANSType)(std::uint32_t tindex, std::uint32_t* tans);
// One test question: six 50-byte slots, question line then "(A)" to "(E)".
typedef void (*GETType)(std::uint32_t tindex, std::uint32_t qindex, char* tqst);
// Word and definition by word index.
typedef void (*LOOKUPType)(std::uint32_t range_id, std::uint32_t word_id, char* word_str, char* defn_str);
// Definition of a given word among the first range_size words of a range.
typedef void (*LOOKUP2Type)(std::uint32_t range_id, const char* word_str, char* defn_str, std::uint32_t range_size);

// Generic slot type; a slot is cast back to its operation type by the caller.
typedef void (*AVocabProc)(void);

// Export table: procs[i] holds the operation at ordinal ordinal_base + i, or
// null for an unused ordinal.
struct AVocabExportTable {
    std::uint32_t ordinal_base;
    std::uint32_t slot_count;
    const AVocabProc* procs;
};
}

// Name of the export table symbol every module defines.
inline constexpr const char avocab_export_symbol[] = "lexorin_export_table";

#if defined(__GNUC__)
#define AVOCAB_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define AVOCAB_EXPORT extern "C"
#endif
