// A table fragment, laid out as written.
// clang-format off
// Antonym test of range index 0, "abase - adage": question line, choices
// (A) to (E), and the index of the choice opposite in meaning to the word.
// Included by LEXRNAT1.cpp once for the texts and once for the answer keys,
// with LEXRN_QUESTION defined accordingly, hence no guard.

LEXRN_QUESTION("1. abolish",
               "(A) invent", "(B) establish", "(C) extricate", "(D) flash", "(E) rebel",
               1)
LEXRN_QUESTION("2. acme",
               "(A) summit", "(B) remedy", "(C) margin", "(D) lowest point", "(E) frame",
               3)
LEXRN_QUESTION("3. abate",
               "(A) intensify", "(B) deduct", "(C) suspend", "(D) defer", "(E) calm down",
               0)
LEXRN_QUESTION("4. abhor",
               "(A) detest", "(B) avoid", "(C) ignore", "(D) question", "(E) cherish",
               4)
LEXRN_QUESTION("5. abstruse",
               "(A) profound", "(B) hidden", "(C) easily understood", "(D) lengthy", "(E) abstract",
               2)
LEXRN_QUESTION("6. accelerate",
               "(A) slow down", "(B) steer", "(C) start up", "(D) reverse", "(E) quicken",
               0)
LEXRN_QUESTION("7. acquiesce",
               "(A) comply", "(B) remain silent", "(C) agree in part", "(D) resist", "(E) delay",
               3)
LEXRN_QUESTION("8. absolve",
               "(A) dissolve", "(B) condemn", "(C) excuse", "(D) release", "(E) question",
               1)
LEXRN_QUESTION("9. abstemious",
               "(A) moderate", "(B) secretive", "(C) sober", "(D) thrifty", "(E) self-indulgent",
               4)
LEXRN_QUESTION("10. acrimonious",
               "(A) bitter", "(B) lengthy", "(C) good-natured", "(D) public", "(E) sharp-tongued",
               2)
LEXRN_QUESTION("11. accessible",
               "(A) usable", "(B) costly", "(C) out of reach", "(D) nearby", "(E) optional",
               2)
LEXRN_QUESTION("12. aberrant",
               "(A) normal", "(B) wandering", "(C) deviant", "(D) hasty", "(E) foreign",
               0)
LEXRN_QUESTION("13. abridge",
               "(A) shorten", "(B) translate", "(C) summarize", "(D) cross", "(E) expand",
               4)
LEXRN_QUESTION("14. acute",
               "(A) sharp", "(B) severe", "(C) sudden", "(D) dull", "(E) painful",
               3)
LEXRN_QUESTION("15. acknowledge",
               "(A) admit", "(B) deny", "(C) greet", "(D) notice", "(E) thank",
               1)
