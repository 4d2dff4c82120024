#!/usr/bin/env python3
"""Generate the tables of the word database module lxrnatw2 from WordNet 3.0.

Reads the WordNet data files and the SCOWL word lists of Debian's dict
packages, chooses 73 words between the two words of each range name, writes
a definition for every word and 15 antonym questions per range, checks the
result against the content rules and writes wordbase/lxrnatw2/*.h.

Same inputs and same override files give the same output: nothing here
depends on hash seeds, dictionary order of the host or the clock.
See README.md for the inputs and how to run it.
"""

import argparse
import hashlib
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))

# Range names of range indexes 3 to 52; the word before the first range.
PREVIOUS_WORD = "antecede"
RANGE_NAMES = [
    "antecedent - arraignment", "arrant - autocracy", "automaton - bellicose",
    "belligerent - brash", "bravado - caprice", "capricious - champaign",
    "champion - cognition", "cognizance - concordant", "concur - contumacious",
    "contumely - cryptic", "cubicle - defray", "defrock - despoil",
    "despondent - discrete", "discretion - dogged", "doggerel - effusive",
    "egalitarian - enormity", "enrapture - evenhanded", "evince - factious",
    "factitious - flagging", "flagitious - froward", "frowzy - gloat",
    "global - hegemony", "hegira - ignominious", "illicit - inaudible",
    "inauguration - infatuated", "infelicity - intrepid", "intricate - kudos",
    "labile - livid", "loath - martial", "martinet - miscellany",
    "mischance - natation", "natty - obnoxious", "obscurantism - ostensible",
    "ostentatious - patina", "patois - pessimism", "pestilential - posse",
    "posterity - prodigal", "prodigious - pundit", "pungent - rebut",
    "recalcitrant - repeal", "repellent - roue", "rubble - scullion",
    "scurrilous - slattern", "sleazy - stigma", "stilted - surfeit",
    "surly - terse", "tertiary - tremulous", "trenchant - unscathed",
    "unseemly - vilify", "vindicate - zephyr",
]
FIRST_RANGE = 3
WORDS_PER_RANGE = 75
QUESTIONS = 15

# The first module's words: their families are taken.
MODULE1_WORDS = """abase abash abate abbot abbreviate abdicate abduct aberrant
aberration abettor abeyance abhor abject abjure ablution abnegation abolish
abominate aboriginal abortive abrade abrasive abridge abrogate abscond absolute
absolution absolve abstain abstemious abstinence abstract abstruse abusive abut
abysmal abyss accede accelerate accessible accessory acclaim acclimate
acclivity accolade accomodate accomplice accord accost accoutre accredit
accretion accroach accrue acculturation acephalous acerbic acetic acidulate
acidulous acknowledge acme acolyte acoustics acquiesce acquittal acrid
acrimonious acronym actuarial actuate acuity acumen acute adage adamant adapt
addendum addiction addle adduce adept adhere adipose adjudge adjunct adjure
admonition adorn adroit adulation adulterate adumbrate advent adventitious
adversary adverse adversity advert advocate aegis aeon aerate aesthetic affable
affectation affected affidavit affiliation affinity affirmation afflatus
affluence affray affront agape agenda agglomeration aggrandize aggravate
aggregate aggrieve aghast agility agitate agnostic agog agrarian agronomist
alacrity albeit alchemy alcove alembic algorithm alias alienate alimentary
alimony allay allege allegory alleviate alliteration allocate alloy allude
allure allusion alluvial ally aloft aloof altercation altruism amalgamate amass
amazon ambidextrous ambience ambiguous ambivalent amble ambrosia ambulatory
ameliorate amenable amend amenities amiable amicable amiss amity amnesia
amnesty amok amoral amorous amorphous amortization amphibian amphitheater ample
amplify amputate amulet anachronism anaerobic anagram analects analgesic
analogous analogy anarchist anarchy anathema anchor ancillary andirons anecdote
anemia anesthetic angst anguish anhydrous animadversion animated animosity
animus annals anneal annexation annihilate annotate annuity annul anodyne
anoesis anoint anomalous anomaly anonymous anorexia antagonist antecede""".split()

POS_NAMES = {"n": "noun", "v": "verb", "a": "adj"}
DATA_FILES = {"n": "data.noun", "v": "data.verb", "a": "data.adj"}
INDEX_FILES = {"n": "index.noun", "v": "index.verb", "a": "index.adj"}
EXC_FILES = {"n": "noun.exc", "v": "verb.exc", "a": "adj.exc"}

# Lexicographer files: which noun files hold general-language words, and
# how much a word of that file is held back.
LEXFILE_NAMES = {
    3: "noun.Tops", 4: "noun.act", 5: "noun.animal", 6: "noun.artifact",
    7: "noun.attribute", 8: "noun.body", 9: "noun.cognition",
    10: "noun.communication", 11: "noun.event", 12: "noun.feeling",
    13: "noun.food", 14: "noun.group", 15: "noun.location", 16: "noun.motive",
    17: "noun.object", 18: "noun.person", 19: "noun.phenomenon",
    20: "noun.plant", 21: "noun.possession", 22: "noun.process",
    23: "noun.quantity", 24: "noun.relation", 25: "noun.shape",
    26: "noun.state", 27: "noun.substance", 28: "noun.time",
}
NOUN_LEXFILE_WEIGHT = {
    4: 0.0, 7: 0.0, 9: 0.0, 10: 0.0, 11: 0.0, 12: 0.0, 14: -0.3, 16: 0.0,
    18: -0.3, 19: -0.3, 21: -0.3, 22: -0.5, 24: 0.0, 26: 0.0, 28: -0.5,
    6: -1.2, 15: -1.0, 23: -1.0, 25: -0.8,
}
# Verb files 29-43 and adjective files 0, 2 are all general; 1 (adj.pert)
# holds pertainyms such as "atomic", which are dull test words.
ADJ_LEXFILE_WEIGHT = {0: 0.0, 1: -0.8, 2: -0.5}
VERB_LEXFILE_WEIGHT = {29: -0.5, 30: -0.5, 34: -0.5, 35: -0.3, 38: -0.3}

# Topic domains that still belong to the general language.
GENERAL_TOPICS = {
    "law", "jurisprudence", "philosophy", "rhetoric", "literature",
    "politics", "government", "religion", "theology", "christianity",
    "ethics", "logic", "military", "armed forces", "war", "warfare",
    "finance", "commerce", "economics", "art", "fine arts", "music",
    "theater", "drama", "poetry", "prosody", "writing", "journalism",
    "social science", "sociology", "psychology", "education",
}
# Labels at the head of a gloss that mark a word as not general language.
BAD_LABELS = re.compile(
    r"\b(archaic|obsolete|slang|informal|colloquial|vulgar|offensive|"
    r"derogatory|disparaging|dialect|chiefly|british|brit|scottish|scots|"
    r"irish|australian|canadian|us|u\.s\.|biology|medicine|chemistry|"
    r"anatomy|pathology|physics|mathematics|botany|zoology|nautical|"
    r"computer|genetics|geology|astronomy|psychiatry|pharmacology|"
    r"printing|heraldry|surgery|ethnic slur|trademark|old use|literary|"
    r"dated|euphemism|baseball|football|golf|tennis|cricket|bridge|poker|"
    r"rare|poetic)\b", re.I)

TECHNICAL_GLOSS = re.compile(
    r"\b(disease|diseases|surgical|surgery|medical|medication|medicine|"
    r"inflammation|syllable|logarithm|engine|cells?|tissues?|organisms?|"
    r"species|genus|petals?|plants?|animals?|chemical|acids?|compound|"
    r"bacteria|bacterial|drugs?|muscles?|nerves?|blood|bones?|brain|"
    r"infection|fever|symptoms?|treatment|skin|leaf|leaves|flowers?|insects?|"
    r"fish|birds?|mineral|metal|mathematics|mathematical|angle|electrical|"
    r"electric|radio|molecules?|atoms?|enzymes?|hormones?|protein|virus|"
    r"fungus|fungi|spores?|seeds?|botany|zoology|geology|anatomy|"
    r"grammar|grammatical|linguistics|phonetics|vowel|consonant|"
    r"equation|geometry|algebra|chromosome|gene|genes|genetic|uterus|"
    r"pregnancy|bowel|kidney|liver|lung|lungs|stomach|intestine|glands?|"
    r"urine|fetus|embryo|teeth|tooth|vertebrae?|mammals?|reptiles?|worms?|"
    r"pitch|musical|music|chord|dance|sport|baseball|football|golf|tennis|"
    r"nautical|ship|sail|vessel|aircraft|vehicle|weapon|gun|cannon|"
    r"ecclesiastical|bishop|church|priest|heraldry|architecture|column)\b",
    re.I)
TRANSPARENT_PREFIXES = ("anti", "ante", "non", "un", "pre", "post", "over",
                        "under", "semi", "multi", "counter", "super", "inter",
                        "hyper", "micro", "mis", "out", "a", "arch", "auto",
                        "self", "re", "sub", "co", "dis", "in", "im", "mid",
                        "up", "down", "fore", "bi", "tri", "extra", "ultra")
TRANSPARENT_SUFFIXES = ("ness", "less", "ful", "like", "ish", "able", "ably",
                        "ability", "ically", "ical", "er", "ly", "ist", "ism",
                        "hood", "ship", "ment", "wise", "ward", "wards",
                        "ic", "al", "ity", "ize", "ise", "y", "dom", "ian")

# Heads of broad adjective clusters: as the opposite of a similar adjective
# they are too loose to be a fair right answer.
VAGUE_ANSWERS = set("""good bad big little small large well ill up down middle
neutral simple separate same new old light heavy loose key present clad dull
plain intrusive backward sensory general full empty high low short long
strong weak hot cold wet dry""".split())

# Words too plain or too odd to stand as a choice: determiners, number
# words, function words with an adjective or noun sense (down, over, very),
# and "opposite" itself.
NUMBER_WORDS = """one two three four five six seven eight nine ten eleven twelve
thirteen fourteen fifteen sixteen seventeen eighteen nineteen twenty thirty
forty fifty sixty seventy eighty ninety hundred thousand million billion
trillion zero dozen first second third fourth fifth sixth seventh eighth
ninth tenth eleventh twelfth thirteenth fourteenth fifteenth sixteenth
seventeenth eighteenth nineteenth twentieth thirtieth fortieth fiftieth
sixtieth seventieth eightieth ninetieth hundredth thousandth millionth
billionth zeroth single double triple quadruple twofold threefold""".split()
FUNCTION_WORDS = """about above across after again against ahead along
already also although always among another anyhow anyway apart around aside
away back before behind below beneath beside besides between beyond both but
down during either else enough even ever except forth forward from hence here
however indeed inside instead into just near neither never none nor off
often once onto other otherwise out outside over past per rather same
since some still such than that then thence there these this those though
through thus together too toward towards under underneath unless until upon
very well what whatever when where whether which while whole whom whose why
within without yet have having despite plus minus versus via amid amidst""".split()
NOT_DISTRACTORS = set("""each every next other such same own many much few
last more most less least several whole half only main total certain
various opposite former latter""".split()) | set(NUMBER_WORDS) | set(FUNCTION_WORDS)
# Glosses of WordNet's number senses ("being one more than two", "coming
# next after the eighteenth in position", "the cardinal number that is...").
NUMBER_GLOSS = re.compile(
    r"\b(cardinal number|ordinal number|in position|denoting a quantity)\b|"
    r"^being \w+ (more|less) than (%s)\b" % "|".join(NUMBER_WORDS), re.I)


NEGATING_PREFIXES = ("un", "in", "im", "il", "ir", "dis", "non", "non-",
                     "a", "an", "anti", "mis", "de", "counter")


def fail(msg):
    sys.stderr.write("wordnetgen: " + msg + "\n")
    sys.exit(1)


def stable_hash(*parts):
    h = hashlib.sha256("\x1f".join(parts).encode("utf-8")).hexdigest()
    return int(h[:16], 16)


def stable_shuffle(items, key, name=str):
    return sorted(items, key=lambda x: (stable_hash(key, name(x)), name(x)))


# ---------------------------------------------------------------- inputs

class Synset:
    __slots__ = ("offset", "pos", "sstype", "lexfile", "words", "ptrs", "gloss")

    def __init__(self, offset, pos, sstype, lexfile, words, ptrs, gloss):
        self.offset = offset
        self.pos = pos
        self.sstype = sstype
        self.lexfile = lexfile
        self.words = words      # lemmas as written (case kept, "_" for blank)
        self.ptrs = ptrs        # (symbol, key, source, target), key = (pos, offset)
        self.gloss = gloss

    @property
    def key(self):
        return (self.pos, self.offset)

    def lemmas(self):
        return [w.lower() for w in self.words]


class WordNet:
    def __init__(self, path):
        self.path = path
        self.synsets = {}
        self.index = {}         # (lemma, pos) -> [synset offsets in sense order]
        self.tagcount = {}      # (lemma, pos, offset) -> tag count
        self.exceptions = {}    # inflected form -> set of bases
        self.advcount = {}      # lemma -> tag count of its adverb senses
        for pos, name in DATA_FILES.items():
            self._read_data(pos, os.path.join(path, name))
        for pos, name in INDEX_FILES.items():
            self._read_index(pos, os.path.join(path, name))
        self._read_sense_index(os.path.join(path, "index.sense"))
        for name in EXC_FILES.values():
            with open(os.path.join(path, name), encoding="latin-1") as f:
                for line in f:
                    parts = line.split()
                    if len(parts) >= 2:
                        self.exceptions.setdefault(parts[0], set()).update(parts[1:])
        self.lemma_pos = {}
        for (lemma, pos) in self.index:
            self.lemma_pos.setdefault(lemma, set()).add(pos)

    def _read_data(self, pos, fname):
        with open(fname, encoding="latin-1") as f:
            for line in f:
                if line.startswith("  "):
                    continue
                head, _, gloss = line.partition(" | ")
                t = head.split()
                offset = int(t[0])
                lexfile = int(t[1])
                sstype = t[2]
                wcnt = int(t[3], 16)
                words = []
                i = 4
                for _ in range(wcnt):
                    w = re.sub(r"\(.*\)$", "", t[i])
                    words.append(w)
                    i += 2
                pcnt = int(t[i])
                i += 1
                ptrs = []
                for _ in range(pcnt):
                    sym, off, ppos, st = t[i], int(t[i + 1]), t[i + 2], t[i + 3]
                    ppos = "a" if ppos == "s" else ppos
                    ptrs.append((sym, (ppos, off), int(st[:2], 16), int(st[2:], 16)))
                    i += 4
                self.synsets[(pos, offset)] = Synset(
                    offset, pos, sstype, lexfile, words, ptrs, gloss.strip())

    def _read_index(self, pos, fname):
        with open(fname, encoding="latin-1") as f:
            for line in f:
                if line.startswith("  "):
                    continue
                t = line.split()
                lemma = t[0]
                scnt = int(t[2])
                pcnt = int(t[3])
                offs = [int(x) for x in t[4 + pcnt + 2:]]
                assert len(offs) == scnt, line
                self.index[(lemma, pos)] = offs

    def _read_sense_index(self, fname):
        with open(fname, encoding="latin-1") as f:
            for line in f:
                key, off, _num, cnt = line.split()
                lemma, _, rest = key.partition("%")
                sstype = rest[0]
                pos = {"1": "n", "2": "v", "3": "a", "5": "a"}.get(sstype)
                if sstype == "4":
                    self.advcount[lemma] = self.advcount.get(lemma, 0) + int(cnt)
                if pos:
                    self.tagcount[(lemma, pos, int(off))] = int(cnt)

    def senses(self, lemma, pos):
        return [self.synsets[(pos, o)] for o in self.index.get((lemma, pos), [])]

    def count(self, lemma, pos):
        return sum(self.tagcount.get((lemma, pos, o), 0)
                   for o in self.index.get((lemma, pos), []))

    def lemma_number(self, syn, lemma):
        for i, w in enumerate(syn.words):
            if w.lower() == lemma:
                return i + 1
        return 0

    # Regular inflections by the part of speech of the base (WordNet's own
    # detachment rules).
    INFLECTION_RULES = {
        "n": [("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"),
              ("ches", "ch"), ("shes", "sh"), ("men", "man"), ("ies", "y")],
        "v": [("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"),
              ("ed", ""), ("ing", "e"), ("ing", "")],
        "a": [("er", ""), ("est", ""), ("er", "e"), ("est", "e")],
    }

    def base_forms(self, word, common=lambda w: True):
        """Lemmas that word is an inflected form of: those WordNet's
        exception lists give, or a common lemma (common(base)) of the part of
        speech the ending belongs to. -er/-est go on adjectives only, and a
        word with senses of its own is no comparative (lower, dearest):
        divest is no form of dive, nor fetter of fet."""
        bases = set(self.exceptions.get(word, ()))
        for pos, rules in self.INFLECTION_RULES.items():
            found = set()
            for suf, rep in rules:
                if word.endswith(suf) and len(word) > len(suf) + 2:
                    found.add(word[:-len(suf)] + rep)
            # doubled consonant: "abetted", "abetting", "hotter"
            for suf in {"v": ("ed", "ing"), "a": ("er", "est")}.get(pos, ()):
                if word.endswith(suf):
                    stem = word[:-len(suf)]
                    if len(stem) > 3 and stem[-1] == stem[-2]:
                        found.add(stem[:-1])
            found = {b for b in found
                     if b != word and (b, pos) in self.index and common(b)}
            if pos == "a" and found and self.own_senses(word, found):
                continue
            bases |= found
        bases.discard(word)
        return {b for b in bases if b in self.lemma_pos}

    def own_senses(self, word, bases):
        """Has word a sense that is not just a degree of one of bases? Any
        noun or verb sense is; an adjective sense that shares a synset or a
        cluster head with a base, names a base in its gloss or says
        "comparative" or "relative to" is not."""
        if (word, "n") in self.index or (word, "v") in self.index:
            return True
        for syn in self.senses(word, "a"):
            near = set(syn.lemmas())
            for sym, key, _s, _t in syn.ptrs:
                if sym == "&":
                    near |= set(self.synsets[key].lemmas())
            gloss = syn.gloss.split('"')[0].lower()
            if near & bases or set(re.findall(r"[a-z]+", gloss)) & bases:
                continue
            if re.search(r"\b(comparative|superlative|relative to)\b", gloss):
                continue
            return True
        return False


def read_list(fname):
    words = set()
    with open(fname, encoding="utf-8", errors="replace") as f:
        for line in f:
            words.add(line.strip())
    return words


def scowl_levels(dict_dir):
    """SCOWL size level of each American spelling: 35, 50, 60 or 70."""
    files = [(35, "american-english-small"), (50, "american-english"),
             (60, "american-english-large"), (70, "american-english-huge")]
    level = {}
    for lvl, name in reversed(files):
        path = os.path.join(dict_dir, name)
        if not os.path.exists(path):
            fail("missing word list %s (see README.md)" % path)
        for w in read_list(path):
            level[w] = lvl
    return level


def read_override_lines(name):
    path = os.path.join(HERE, name)
    rows = []
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            rows.append((n, line))
    return rows


def read_word_set(name):
    out = set()
    for _, line in read_override_lines(name):
        out.update(line.split("#")[0].split())
    return out


def read_tab_file(name, min_fields):
    out = {}
    for n, line in read_override_lines(name):
        fields = [x.strip() for x in line.split("\t")]
        fields = [x for x in fields if x != ""]
        if len(fields) < min_fields:
            fail("%s:%d: expected %d tab-separated fields" % (name, n, min_fields))
        out[fields[0]] = fields[1:]
    return out


# ------------------------------------------------------------ definitions

def clean_gloss(gloss):
    """The definition part of a WordNet gloss, without examples."""
    g = gloss
    # examples start with a quoted text
    m = re.search(r';?\s*"', g)
    if m:
        g = g[:m.start()]
    g = g.replace("`", "'").replace("''", "'")
    g = re.sub(r"\s+", " ", g).strip().rstrip(";:, ")
    return g


def head_label(g):
    m = re.match(r"\(([^)]*)\)\s*(.*)$", g)
    if m:
        return m.group(1), m.group(2)
    return None, g


def strip_parentheticals(g):
    return re.sub(r"\s*\([^()]*\)", "", g).strip()


STEM_SUFFIXES = ("ations", "ation", "ition", "ness", "ment", "ities", "ity",
                 "ously", "ous", "ious", "ive", "ively", "ally", "ly", "ical",
                 "ic", "al", "ize", "ise", "ism", "ist", "ed", "ing", "er",
                 "or", "ion", "ent", "ence", "ency", "ant", "ance", "able",
                 "ible", "ful", "less", "ate", "es", "s", "e", "y")


def stem_of(word):
    for suf in sorted(STEM_SUFFIXES, key=len, reverse=True):
        if word.endswith(suf) and len(word) - len(suf) >= 4:
            return word[:-len(suf)]
    return word


def common_prefix(a, b):
    n = 0
    for x, y in zip(a, b):
        if x != y:
            break
        n += 1
    return n


# Derivational suffixes for the spelling test of one word family. A safe
# suffix needs 4 letters of stem before it (aridity, arability); the others
# end many unrelated words (corner, climate, dismal, tonic) and need 5.
SAFE_SUFFIXES = ("ness", "less", "ful", "fully", "ment", "ity", "ation",
                 "ition", "able", "ible", "ably", "ibly", "ance", "ence",
                 "ancy", "ency", "s", "es")
RISKY_SUFFIXES = ("ly", "ion", "ize", "ise", "ism", "ist", "er", "or", "ous",
                  "ious", "ive", "ative", "al", "ial", "ical", "ic", "ate",
                  "ant", "ent")
# Endings one stem takes in turn: dominant, dominance; atrocious, atrocity;
# accurate, accuracy; anarchism, anarchist; abrasion, abrasive.
ALTERNATIONS = (("ant", "ance", "ancy"), ("ent", "ence", "ency"),
                ("ous", "ious", "ity", "osity", "iety", "ety"),
                ("ate", "acy"), ("ism", "ist", "ic", "ize", "ise", "y"),
                ("ion", "ive"))
# British and American spellings at the end of a word (before a suffix).
VARIANT_ENDINGS = (("ise", "ize"), ("isation", "ization"), ("yse", "yze"),
                   ("our", "or"), ("re", "er"), ("ogue", "og"),
                   ("ence", "ense"), ("ll", "l"))


def derived_from(long, short):
    """Is long the word short plus one derivational suffix (with a final
    -e dropped, -y turned to -i, a final consonant doubled, -ble to -bil)?"""
    if len(long) <= len(short):
        return False
    for suf in SAFE_SUFFIXES + RISKY_SUFFIXES:
        if not long.endswith(suf):
            continue
        r = long[:-len(suf)]
        need = 4 if suf in SAFE_SUFFIXES else 5
        bases = [(r, r)]
        if suf[0] in "aeiouy" or suf == "ment":
            bases.append((r + "e", r))
        if r.endswith("i"):
            bases.append((r[:-1] + "y", r))
        if suf[0] in "aeiouy" and len(r) > 2 and r[-1] == r[-2] \
                and r[-1] not in "aeiouls":
            bases.append((r[:-1], r[:-1]))
        if suf == "ity" and r.endswith("bil"):
            bases.append((r[:-2] + "le", r))
        if suf in ("ic", "ical", "ist", "ism", "ize", "ise", "ous", "ious"):
            bases.append((r + "y", r))
        for base, stem in bases:
            if base == short and len(stem) >= need:
                return True
    return False


def spelling_variant(a, b):
    for x, y in VARIANT_ENDINGS:
        for suf in ("", "s", "d", "ed", "ing", "ful", "less", "ment", "er",
                    "ous", "able", "ist", "al", "ation", "ly"):
            ex, ey = x + suf, y + suf
            if a.endswith(ex) and b.endswith(ey) and a[:-len(ex)] == b[:-len(ey)] \
                    and len(a) - len(ex) >= 3:
                return True
    return False


# Letters one spelling of a word has and the other lacks (appal, appall;
# judgment, judgement; humor, humour; egis, aegis; fetus, foetus), and
# letters that stand for each other (realize, realise; gray, grey; skeptic,
# sceptic; defense, defence; encase, incase).
VARIANT_EXTRA = "euao"
VARIANT_SWAPS = ({"s", "z"}, {"a", "e"}, {"c", "k"}, {"c", "s"}, {"e", "i"})


def spelling_variant_or_near(a, b):
    """Two spellings of one word, given that they share a sense."""
    if spelling_variant(a, b) or spelling_variant(b, a):
        return True
    if min(len(a), len(b)) < 4:
        return False
    if len(a) == len(b):
        diff = [(x, y) for x, y in zip(a, b) if x != y]
        return len(diff) == 1 and set(diff[0]) in VARIANT_SWAPS
    if abs(len(a) - len(b)) != 1:
        return False
    long, short = (a, b) if len(a) > len(b) else (b, a)
    for i in range(len(long)):
        if long[:i] + long[i + 1:] == short:
            c = long[i]
            doubled = (i > 0 and long[i - 1] == c) or (i + 1 < len(long) and long[i + 1] == c)
            if doubled or c in VARIANT_EXTRA and (c not in "ao" or long[i + 1:i + 2] == "e") \
                    and (c != "u" or long[i - 1:i] == "o"):
                return True
    return False


def spelling_family(a, b):
    """The spelling test of one word family: apprise, apprize; arbitrate,
    arbitration; arid, aridity; dominant, dominance. A shared beginning
    alone is no family (antic, antidote; arid, aria; divert, diverge)."""
    if a == b:
        return True
    if a[:2] != b[:2]:
        return False      # every rule below keeps the start of the stem
    if derived_from(a, b) or derived_from(b, a):
        return True
    if spelling_variant(a, b) or spelling_variant(b, a):
        return True
    for group in ALTERNATIONS:
        for x in group:
            if not a.endswith(x):
                continue
            for y in group:
                if y != x and b.endswith(y) and len(a) - len(x) >= 5 \
                        and a[:-len(x)] == b[:-len(y)]:
                    return True
    return False


def is_circular(word, defn, family):
    stem = stem_of(word)
    need = max(4, min(len(stem), len(word) - 2))
    for tok in re.findall(r"[a-z]+", defn.lower()):
        if len(tok) < 4:
            continue
        if tok in family:
            return True
        if common_prefix(tok, word) >= need:
            return True
        if common_prefix(tok, stem) >= max(4, len(stem)) and len(stem) >= 4:
            return True
    return False


def is_bare_list(defn):
    body = defn.rstrip(".")
    if body.startswith("to "):
        body = body[3:]
    parts = [p.strip() for p in re.split(r"[;,]| or ", body) if p.strip()]
    words = len(re.findall(r"[A-Za-z']+", body))
    if words <= 1:
        return True
    if all(len(p.replace("to ", "", 1).split()) <= 1 for p in parts):
        return True
    return False


def make_definition(syn, pos):
    """A definition of at most 70 characters from a synset's gloss, or None."""
    g = clean_gloss(syn.gloss)
    label, rest = head_label(g)
    if label is not None:
        if BAD_LABELS.search(label):
            return None
        g = rest
    g = strip_parentheticals(g)
    if not g or "(" in g or ")" in g:
        return None
    clauses = [c.strip() for c in g.split(";") if c.strip()]
    if not clauses:
        return None
    fixed = []
    for c in clauses:
        if pos == "v" and not c.startswith("to "):
            c = "to " + c
        fixed.append(c)
    # shorten by whole clauses only, never mid-phrase
    while fixed:
        text = "; ".join(fixed) + "."
        if len(text) <= 70:
            break
        fixed.pop()
    if not fixed:
        return None
    text = "; ".join(fixed) + "."
    if not re.fullmatch(r"[ -~]+", text) or text.count('"'):
        return None
    if re.search(r"\b(etc|e\.g|i\.e)\b", text):
        return None
    return text


# ---------------------------------------------------------------- model

class Entry:
    def __init__(self, word, pos, syn, defn, score, level):
        self.word = word
        self.pos = pos
        self.syn = syn
        self.defn = defn
        self.score = score
        self.level = level
        self.antonyms = []      # (answer text, how) best first
        self.bound = False


class Generator:
    def __init__(self, args):
        self.wn = WordNet(args.wordnet)
        self.level = scowl_levels(args.dict)
        self.blocklist = read_word_set("blocklist.txt")
        self.exclusions = read_word_set("exclusions.txt")
        self.inclusions = read_word_set("inclusions.txt")
        self.defn_over = {k: v[0] for k, v in read_tab_file("definitions.txt", 2).items()}
        self.quest_over = read_tab_file("questions.txt", 2)
        self.linked = {}
        self.families = {}
        self.ranges = []
        for name in RANGE_NAMES:
            a, b = name.split(" - ")
            self.ranges.append((a, b))

    # ---- candidate words

    def primary_pos(self, word):
        best = None
        for pos in ("n", "v", "a"):
            offs = self.wn.index.get((word, pos))
            if not offs:
                continue
            key = (self.wn.count(word, pos), len(offs), {"n": 0, "v": 1, "a": 2}[pos])
            if best is None or key > best[0]:
                best = (key, pos)
        return best[1] if best else None

    def general_synset(self, syn, word):
        """Is this sense of word general language (not proper, specialist,
        regional, slang, archaic)?"""
        if word not in [w for w in syn.words]:
            return False          # only a capitalised form: proper noun
        if syn.pos == "n" and syn.lexfile not in NOUN_LEXFILE_WEIGHT:
            return False
        for sym, key, _s, _t in syn.ptrs:
            if sym in (";u", ";r"):
                return False
            if sym == ";c":
                dom = self.wn.synsets.get(key)
                if dom is None or not (set(dom.lemmas()) & GENERAL_TOPICS):
                    return False
        g = clean_gloss(syn.gloss)
        label, _ = head_label(g)
        if label is not None and BAD_LABELS.search(label):
            return False
        return True

    def word_score(self, word, pos, syn, level):
        """Higher for the words a well-read adult learns to widen a
        vocabulary: known to the larger word lists but rare in running
        text, not transparent derivatives, compounds or technical terms."""
        s = {35: 3.0, 50: 2.8, 60: 0.6}[level]
        total = sum(self.wn.count(word, p) for p in ("n", "v", "a"))
        nsenses = sum(len(self.wn.index.get((word, p), [])) for p in ("n", "v", "a"))
        s -= min(2.5, total / 8.0)
        if nsenses >= 6:
            s -= 0.8
        if len(word) <= 4:
            s -= 1.0
        elif len(word) <= 5 and level == 35:
            s -= 0.6
        if len(word) >= 7:
            s += 0.3
        if len(word) > 13:
            s -= 1.0
        if pos == "n":
            s += NOUN_LEXFILE_WEIGHT.get(syn.lexfile, -2)
        elif pos == "a":
            s += ADJ_LEXFILE_WEIGHT.get(syn.lexfile, 0)
        else:
            s += VERB_LEXFILE_WEIGHT.get(syn.lexfile, 0)
        if pos == "a" and word.endswith("y") and len(word) <= 8:
            s -= 0.8          # chubby, baggy, breezy: everyday adjectives
        if re.search(r"(ous|ate|ent|ant|ive|ity|ion|ify|ize|ence|ance|ial|ile|ine|ic)$", word):
            s += 0.3
        if TECHNICAL_GLOSS.search(syn.gloss.split('"')[0]):
            s -= 1.5
        if self.transparent(word):
            s -= 1.2
        if word in self.inclusions:
            s += 10
        return s

    def transparent(self, word):
        """A prefixed, suffixed or compound form of another everyday word
        (antiaircraft, aptness, armband), which teaches nothing new."""
        known = lambda w: len(w) >= 3 and w in self.wn.lemma_pos and self.level.get(w, 99) <= 50
        for p in TRANSPARENT_PREFIXES:
            if word.startswith(p) and known(word[len(p):]) and len(word) - len(p) >= 4:
                return True
        for suf in TRANSPARENT_SUFFIXES:
            if word.endswith(suf) and known(word[:-len(suf)]):
                return True
        for i in range(3, len(word) - 2):
            if known(word[:i]) and known(word[i:]) and self.level.get(word[:i]) == 35 \
                    and self.level.get(word[i:]) == 35:
                return True
        return False

    def define(self, word, pos, allow_any=False):
        """(synset, definition) of the word's main sense that can be written
        within the rules; None when no such sense."""
        senses = self.wn.senses(word, pos)
        tries = senses[:2] if not allow_any else senses
        for syn in tries:
            if not allow_any and not self.general_synset(syn, word):
                if syn is senses[0]:
                    return None   # the main sense is not general language
                continue
            if word in self.defn_over:
                return syn, self.defn_over[word]
            d = make_definition(syn, pos)
            if d is None:
                continue
            fam = self.family_lemmas(word, syn)
            if is_circular(word, d, fam) or is_bare_list(d):
                continue
            return syn, d
        return None

    def linked_lemmas(self, word):
        """Lemmas WordNet links to word by derivation, pertainym or
        participle (one step)."""
        got = self.linked.get(word)
        if got is not None:
            return got
        fam = set()
        for p in ("n", "v", "a"):
            for s in self.wn.senses(word, p):
                n = self.wn.lemma_number(s, word)
                for sym, key, src, tgt in s.ptrs:
                    if sym in ("+", "\\", "<") and src == n and tgt:
                        t = self.wn.synsets.get(key)
                        if t is not None:
                            fam.add(t.words[tgt - 1].lower())
        fam.discard(word)
        got = {f for f in fam if common_prefix(f, word) >= 3}
        self.linked[word] = got
        return got

    def family_lemmas(self, word, syn=None):
        """The word's family in WordNet: lemmas within two derivation,
        pertainym or participle links (arbitrator, arbitrate, arbitration),
        and spelling variants sharing a sense (appal, appall)."""
        got = self.families.get(word)
        if got is not None:
            return got
        fam = set()
        for f in self.linked_lemmas(word):
            fam.add(f)
            fam |= self.linked_lemmas(f)
        fam |= self.variants(word)
        fam.discard(word)
        self.families[word] = fam
        return fam

    def main_spelling(self, a, b):
        """Is a the usual spelling where b is the other (word list level,
        then use in text)?"""
        la, lb = self.level.get(a, 99), self.level.get(b, 99)
        if la != lb:
            return la < lb
        count = lambda w: sum(self.wn.count(w, p) for p in ("n", "v", "a"))
        return count(a) > count(b)

    def agent_noun(self, word):
        """A noun in -er made from a common verb: the doer or the tool
        (gambler, digger, transmitter), a transparent derivative."""
        if not word.endswith("er") or len(word) < 6:
            return False
        r = word[:-2]
        bases = {r, r + "e"}
        if r[-1] == r[-2] and r[-1] not in "aeiou":
            bases.add(r[:-1])
        if r.endswith("i"):
            bases.add(r[:-1] + "y")
        return any((b, "v") in self.wn.index and self.level.get(b, 99) <= 60
                   for b in bases if len(b) >= 3)

    def variants(self, word):
        """Other spellings of word that share a sense with it."""
        out = set()
        for p in ("n", "v", "a"):
            for s in self.wn.senses(word, p):
                for l in s.lemmas():
                    if l != word and spelling_variant_or_near(word, l):
                        out.add(l)
        return out

    def same_family(self, a, b):
        """One word family: linked in WordNet or by the spelling test."""
        if a == b:
            return True
        if b in self.family_lemmas(a) or a in self.family_lemmas(b):
            return True
        return spelling_family(a, b)

    def inflection_bases(self, word):
        return self.wn.base_forms(word, lambda b: self.level.get(b, 99) <= 60)

    def candidate(self, word):
        if not re.fullmatch(r"[a-z]{4,16}", word):
            return None
        if word in self.blocklist or word in self.exclusions:
            return None
        if self.variants(word) & self.blocklist:
            return None
        if self.variants(word) & self.exclusions and word not in self.inclusions:
            return None           # appal goes out with appall; an inclusion keeps lineage beside linage
        if word in NOT_DISTRACTORS or self.number_word(word):
            return None           # function and number words: despite, lxiv
        level = self.level.get(word)
        if level is None or level > 60:
            return None
        if self.inflection_bases(word):
            return None
        pos = self.primary_pos(word)
        if pos is None:
            return None
        if any(self.main_spelling(v, word) for v in self.variants(word)):
            return None           # a variant spelling: instal beside install
        if pos == "n" and self.agent_noun(word):
            return None           # gambler, digger, transmitter
        total = sum(self.wn.count(word, p) for p in ("n", "v", "a"))
        if total > 30 and word not in self.inclusions:
            return None           # everyday word
        got = self.define(word, pos)
        if got is None:
            return None
        syn, defn = got
        e = Entry(word, pos, syn, defn, self.word_score(word, pos, syn, level), level)
        e.antonyms = self.antonyms(word, syn)
        if e.antonyms:
            e.score += 0.3
        return e

    # ---- antonyms

    def trivial_pair(self, a, b):
        for p in NEGATING_PREFIXES:
            if a == p + b or b == p + a:
                return True
        return False

    def antonyms(self, word, syn):
        """Antonyms of word in the sense syn: (text, how), best first."""
        wn = self.wn
        near = {word} | set(syn.lemmas())
        found = []

        def add_synset(tsyn, how, first=None):
            names = []
            if first:
                names.append(first)
            names += [l for l in tsyn.lemmas() if l not in names]
            for l in names:
                found.append((l, how))

        n = wn.lemma_number(syn, word)
        for sym, key, src, tgt in syn.ptrs:
            if sym == "!" and src == n:
                t = wn.synsets[key]
                add_synset(t, "direct", t.words[tgt - 1].lower())
        for sym, key, src, tgt in syn.ptrs:
            if sym == "!" and src != n:
                t = wn.synsets[key]
                add_synset(t, "synonym", t.words[tgt - 1].lower())
        if syn.pos == "a" and syn.sstype == "s":
            for sym, key, _s, _t in syn.ptrs:
                if sym != "&":
                    continue
                head = wn.synsets[key]
                near |= set(head.lemmas())
                for hsym, hkey, hs, ht in head.ptrs:
                    if hsym == "!":
                        ant = wn.synsets[hkey]
                        add_synset(ant, "similar", ant.words[ht - 1].lower())
        out = []
        seen = set()
        for text, how in found:
            if text in seen:
                continue
            seen.add(text)
            if any(self.trivial_pair(text, x) for x in near):
                continue
            if common_prefix(text, word) >= 5 or text.endswith(word) or word.endswith(text):
                continue          # same root: colorful, colorless
            if not re.fullmatch(r"[a-z][a-z -]*", text.replace("_", " ")):
                continue
            text = text.replace("_", " ")
            if len(text) > 45 or text in self.blocklist:
                continue
            if how == "similar" and text in VAGUE_ANSWERS:
                how = "vague"     # the head of a broad cluster: a last resort
            lvl = max(self.level.get(x, 99) for x in text.split())
            if lvl > 50:
                continue
            out.append((text, how, lvl))
        rank = {"direct": 0, "synonym": 1, "similar": 2, "vague": 3}
        # common single words first within the best kind of link
        out.sort(key=lambda x: (rank[x[1]], x[2] > 50, " " in x[0], x[2]))
        return [(t, h) for t, h, _l in out]

    # ---- selection

    def build_candidates(self):
        lemmas = sorted({l for (l, _p) in self.wn.index})
        self.cands = {}
        for w in lemmas:
            if w <= PREVIOUS_WORD or w >= "zephyr":
                continue
            e = self.candidate(w)
            if e:
                self.cands[w] = e

    def bound_entry(self, word):
        pos = self.primary_pos(word)
        if pos is None:
            fail("range bound %s is not in WordNet" % word)
        got = self.define(word, pos) or self.define(word, pos, allow_any=True)
        if word in self.defn_over:
            syn = self.wn.senses(word, pos)[0] if got is None else got[0]
            got = (syn, self.defn_over[word])
        if got is None:
            self.missing_bounds.append(word)
            syn, defn = self.wn.senses(word, pos)[0], "?"
        else:
            syn, defn = got
        e = Entry(word, pos, syn, defn, 0, self.level.get(word, 70))
        e.bound = True
        e.antonyms = self.antonyms(word, syn)
        self.apply_question_override(e)
        return e

    def apply_question_override(self, e):
        ov = self.quest_over.get(e.word)
        if ov and ov[0] == "-":
            e.antonyms = []
        elif ov:
            e.antonyms = [(ov[0], "override")]

    def choose_words(self):
        taken = list(MODULE1_WORDS)
        for a, b in self.ranges:
            taken += [a, b]
        chosen_all = list(taken)
        # family links from WordNet morphology
        self.ranges_words = []
        self.missing_bounds = []
        for ri, (lo, hi) in enumerate(self.ranges):
            pool = [e for w, e in self.cands.items() if lo < w < hi]
            for e in pool:
                self.apply_question_override(e)
            pool.sort(key=lambda e: (-e.score, e.word))
            chosen = []
            fams = set()
            for x in [lo, hi] + taken:
                fams.add(x)

            def clashes(e):
                if any(c.syn is e.syn or c.defn == e.defn for c in chosen):
                    return True   # a synonym in the same sense is there
                fam = self.family_lemmas(e.word, e.syn)
                for c in chosen + [lo, hi]:
                    cw = c if isinstance(c, str) else c.word
                    if self.same_family(e.word, cw) or cw in fam:
                        return True
                for t in chosen_all:
                    if abs(len(t) - len(e.word)) <= 6 and self.same_family(e.word, t):
                        return True
                return False

            quotas = {"n": 29, "a": 22, "v": 22}
            have = {"n": 0, "a": 0, "v": 0}
            testable_target = 26
            # first the best testable words, then the rest by score and quota
            for phase, floor, target in (("test", 2.2, testable_target), ("test", 1.6, 24),
                                         ("quota", 0, 0), ("fill", 0, 0)):
                for e in pool:
                    if len(chosen) >= WORDS_PER_RANGE - 2:
                        break
                    if e in chosen:
                        continue
                    if phase == "test":
                        if not e.antonyms or sum(1 for c in chosen if c.antonyms) >= target:
                            continue
                        if e.score < floor:
                            continue
                        if have[e.pos] >= quotas[e.pos]:
                            continue
                    if phase == "quota" and have[e.pos] >= quotas[e.pos]:
                        continue
                    if clashes(e):
                        continue
                    chosen.append(e)
                    have[e.pos] += 1
            if len(chosen) < WORDS_PER_RANGE - 2:
                fail("range %s - %s: only %d words" % (lo, hi, len(chosen)))
            chosen.sort(key=lambda e: e.word)
            chosen_all += [e.word for e in chosen]
            words = [self.bound_entry(lo)] + chosen + [self.bound_entry(hi)]
            self.ranges_words.append(words)

    # ---- distractors and questions

    def related_lemmas(self, syns, depth=2):
        """Lemmas of the synsets within depth pointer steps."""
        seen = set()
        frontier = list(syns)
        for _ in range(depth + 1):
            nxt = []
            for s in frontier:
                if s.key in seen:
                    continue
                seen.add(s.key)
                for sym, key, _a, _b in s.ptrs:
                    if sym.startswith(";") or sym.startswith("-"):
                        continue
                    t = self.wn.synsets.get(key)
                    if t is not None:
                        nxt.append(t)
            frontier = nxt
        out = set()
        for k in seen:
            out.update(self.wn.synsets[k].lemmas())
        return out

    def all_synsets(self, word):
        out = []
        for p in ("n", "v", "a"):
            out += self.wn.senses(word.replace(" ", "_"), p)
        return out

    def build_distractor_pools(self):
        self.pools = {"n": [], "v": [], "a": []}
        for (lemma, pos), offs in sorted(self.wn.index.items()):
            if not re.fullmatch(r"[a-z]{4,11}", lemma):
                continue
            if self.level.get(lemma) != 35 or lemma in self.blocklist:
                continue
            if self.inflection_bases(lemma):
                continue
            if self.primary_pos(lemma) != pos:
                continue
            syn = self.wn.synsets[(pos, offs[0])]
            if not self.general_synset(syn, lemma):
                continue
            if pos == "n" and syn.lexfile not in (4, 7, 9, 10, 11, 12, 18, 26):
                continue
            if pos == "a" and (syn.lexfile != 0 or
                               re.search(r"\b(number|ordinal|position in)\b", syn.gloss)):
                continue          # quantity words: great, numerous, small
            if pos == "a" and any(
                    lemma.endswith(suf) and (lemma[:-len(suf)] + rep, "a") in self.wn.index
                    for suf, rep in self.wn.INFLECTION_RULES["a"]):
                continue          # reads as a comparative: greater, older
            if lemma in NOT_DISTRACTORS or self.number_word(lemma):
                continue
            if self.wn.advcount.get(lemma, 0) > 2 * self.wn.count(lemma, pos):
                continue          # mainly an adverb: well, still, even
            if self.wn.count(lemma, pos) < 8:
                continue
            self.pools[pos].append(lemma)

    def number_word(self, lemma):
        """A cardinal or ordinal number word: one whose first sense WordNet
        glosses as a number (three, hundred, nineteenth)."""
        for pos in ("a", "n"):
            senses = self.wn.senses(lemma, pos)[:1]
            if any(NUMBER_GLOSS.search(clean_gloss(s.gloss)) for s in senses):
                return True
        return False

    def distractors(self, entry, answer, rindex):
        pos = entry.pos
        over = self.quest_over.get(entry.word)
        if over and len(over) >= 2:
            ds = [d.strip() for d in over[1].split(",")]
            if len(ds) != 4:
                fail("questions.txt: %s needs four distractors" % entry.word)
            return ds
        bad = set()
        bad |= self.related_lemmas(self.all_synsets(entry.word), 1)
        bad |= self.related_lemmas([entry.syn], 2)
        ans_syns = self.all_synsets(answer)
        bad |= self.related_lemmas(ans_syns, 1)
        bad = {b.replace("_", " ") for b in bad}
        # antonyms of any sense of the word are near-antonyms
        for s in self.all_synsets(entry.word):
            for sym, key, _a, _b in s.ptrs:
                if sym == "!":
                    bad.update(l.replace("_", " ") for l in self.wn.synsets[key].lemmas())
        range_words = {e.word for e in self.ranges_words[rindex]}
        picked = []
        for d in stable_shuffle(self.pools[pos], entry.word + "/" + answer):
            if d in bad or d in range_words:
                continue
            if any(self.same_family(d, x) for x in [entry.word, answer] + answer.split() + picked):
                continue
            if any(common_prefix(d, x) >= 4 for x in [answer] + picked):
                continue
            picked.append(d)
            if len(picked) == 4:
                break
        return picked

    def build_tests(self):
        self.tests = []
        for ri, words in enumerate(self.ranges_words):
            testable = [e for e in words if e.antonyms]
            over_words = [e for e in testable if e.word in self.quest_over]
            kind = {"override": 0, "direct": 0, "synonym": 1, "similar": 2, "vague": 3}
            testable.sort(key=lambda e: (kind[e.antonyms[0][1]] + (0 if e.score > 2 else 1),
                                         -e.score, e.word))
            pick = []
            in_range = {e.word for e in words}
            answers = set()
            for strict, plain, loose in ((True, True, False), (False, True, False),
                                         (False, False, False), (False, False, True)):
                for e in over_words + testable:
                    if e in pick or len(pick) >= QUESTIONS:
                        continue
                    if e not in over_words and plain and self.transparent(e.word):
                        continue
                    if e.antonyms[0][1] == "vague" and not loose:
                        continue
                    a = e.antonyms[0][0]
                    # no answer that is another answer; no word of the range as
                    # answer while others are left
                    if e not in over_words and (a in answers or (
                            strict and (a in in_range or e.word in answers))):
                        continue
                    pick.append(e)
                    answers.add(a)
            pick = pick[:QUESTIONS]
            lo, hi = self.ranges[ri]
            if len(pick) < QUESTIONS:
                fail("range %s - %s: only %d testable words" % (lo, hi, len(pick)))
            order = stable_shuffle(pick, "order/" + lo, lambda e: e.word)
            if [e.word for e in order] == sorted(e.word for e in order):
                order = order[1:] + order[:1]
            positions = stable_shuffle(
                [(p, i) for p in range(5) for i in range(3)], "answers/" + lo)
            qs = []
            for qi, e in enumerate(order):
                answer = e.antonyms[0][0]
                ds = self.distractors(e, answer, ri)
                if len(ds) < 4:
                    fail("no distractors for %s" % e.word)
                pos = positions[qi][0]
                choices = ds[:pos] + [answer] + ds[pos:]
                qs.append((e, choices, pos, e.antonyms[0][1]))
            self.tests.append(qs)

    # ---- checks

    def validate(self):
        errors = []
        allwords = [PREVIOUS_WORD]
        for ri, words in enumerate(self.ranges_words):
            lo, hi = self.ranges[ri]
            if len(words) != WORDS_PER_RANGE:
                errors.append("range %s: %d words" % (lo, len(words)))
            if words[0].word != lo or words[-1].word != hi:
                errors.append("range %s: bounds" % lo)
            for e in words:
                allwords.append(e.word)
                if not re.fullmatch(r"[a-z]{1,30}", e.word):
                    errors.append("bad word %r" % e.word)
                d = e.defn
                if not (len(d) <= 70 and d.endswith(".") and re.fullmatch(r"[ -~]+", d)):
                    errors.append("bad definition for %s: %r" % (e.word, d))
                if e.pos == "v" and not d.startswith("to "):
                    errors.append("verb definition without 'to': %s" % e.word)
                if e.word not in self.defn_over and (
                        is_circular(e.word, d, self.family_lemmas(e.word, e.syn))
                        or is_bare_list(d)):
                    errors.append("circular or bare definition: %s: %s" % (e.word, d))
            qs = self.tests[ri]
            if len(qs) != QUESTIONS:
                errors.append("range %s: %d questions" % (lo, len(qs)))
            asked = [q[0].word for q in qs]
            if len(set(asked)) != QUESTIONS:
                errors.append("range %s: repeated question word" % lo)
            if asked == sorted(asked):
                errors.append("range %s: questions in alphabetical order" % lo)
            rw = {e.word for e in words}
            for qi, (e, choices, pos, _how) in enumerate(qs):
                if e.word not in rw:
                    errors.append("question word %s outside its range" % e.word)
                line = "%d. %s" % (qi + 1, e.word)
                if len(line) > 49:
                    errors.append("long question line %s" % line)
                if len(set(choices)) != 5:
                    errors.append("repeated choice in %s" % e.word)
                for c in choices:
                    text = "(A) " + c
                    if len(text) > 49 or not re.fullmatch(r"[a-z][a-z '-]*", c):
                        errors.append("bad choice %r for %s" % (c, e.word))
            counts = [sum(1 for q in qs if q[2] == p) for p in range(5)]
            if counts != [3] * 5:
                errors.append("range %s: answer positions %s" % (lo, counts))
        for a, b in zip(allwords, allwords[1:]):
            if not a < b:
                errors.append("words not ascending: %s, %s" % (a, b))
        if errors:
            for e in errors[:50]:
                sys.stderr.write(e + "\n")
            fail("%d content errors; nothing written" % len(errors))

    # ---- output

    def write(self, outdir):
        os.makedirs(outdir, exist_ok=True)
        hdr = ("// Generated by tools/wordnetgen/wordnetgen.py from WordNet 3.0;\n"
               "// do not edit: change the override files there and run it again.\n")

        def cstr(s):
            return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'

        # Every text sits in an array as large as the caller's buffer for
        # it: no pointers, so loading the module relocates nothing, and a
        # text too long for its buffer does not compile.
        lines = [hdr, "#pragma once\n", "#include \"avocab.h\"\n",
                 "// Words of range indexes 3 to 52, 75 per range.",
                 "static const char word_dat2[%d][avocab_word_size] = {" %
                 (len(self.ranges_words) * WORDS_PER_RANGE)]
        for ri, words in enumerate(self.ranges_words):
            lines.append("    // %d: %s" % (ri + FIRST_RANGE, RANGE_NAMES[ri]))
            for e in words:
                lines.append("    %s," % cstr(e.word))
        lines.append("};\n")
        self._write(os.path.join(outdir, "worddat2.h"), lines)

        lines = [hdr, "#pragma once\n", "#include \"avocab.h\"\n",
                 "// Definitions, parallel to word_dat2.",
                 "static const char defn_dat2[%d][avocab_defn_size] = {" %
                 (len(self.ranges_words) * WORDS_PER_RANGE)]
        for ri, words in enumerate(self.ranges_words):
            lines.append("    // %d: %s" % (ri + FIRST_RANGE, RANGE_NAMES[ri]))
            for e in words:
                lines.append("    %s, // %s" % (cstr(e.defn), e.word))
        lines.append("};\n")
        self._write(os.path.join(outdir, "defndat2.h"), lines)

        lines = [hdr, "#pragma once\n", "#include \"avocab.h\"\n",
                 "#include <cstdint>\n",
                 "// Antonym tests: per range 15 questions of six texts, the",
                 "// question line and the choices (A) to (E).",
                 "static const char test_array2[%d][avocab_slot_size] = {" %
                 (len(self.tests) * QUESTIONS * 6)]
        letters = "ABCDE"
        for ri, qs in enumerate(self.tests):
            lines.append("    // %d: %s" % (ri + FIRST_RANGE, RANGE_NAMES[ri]))
            for qi, (e, choices, pos, _how) in enumerate(qs):
                texts = ["%d. %s" % (qi + 1, e.word)] + [
                    "(%s) %s" % (letters[i], c) for i, c in enumerate(choices)]
                lines.append("    " + ", ".join(cstr(t) for t in texts) + ",")
        lines.append("};\n")
        lines.append("// Answer keys: the choice index (0 for (A)) of each question.")
        lines.append("static const std::uint32_t answer_array2[%d] = {" %
                     (len(self.tests) * QUESTIONS))
        for ri, qs in enumerate(self.tests):
            lines.append("    " + ", ".join(str(q[2]) for q in qs) + ", // %d" % (ri + FIRST_RANGE))
        lines.append("};\n")
        self._write(os.path.join(outdir, "tests2.h"), lines)

    def _write(self, path, lines):
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write("\n".join(lines))

    def write_review(self, path):
        letters = "ABCDE"
        with open(path, "w") as f:
            for ri, words in enumerate(self.ranges_words):
                f.write("=== %d: %s\n" % (ri + FIRST_RANGE, RANGE_NAMES[ri]))
                for e in words:
                    ant = e.antonyms[0][0] + " [" + e.antonyms[0][1] + "]" if e.antonyms else ""
                    f.write("  %-16s %s L%s %-70s %s\n" % (e.word, e.pos, e.level, e.defn, ant))
                f.write("  --\n")
                for qi, (e, choices, pos, how) in enumerate(self.tests[ri]):
                    f.write("  %d. %s (%s: %s) = %s   | %s\n" % (
                        qi + 1, e.word, e.pos, e.defn, choices[pos], how) )
                    f.write("       " + "  ".join("(%s) %s" % (letters[i], c) for i, c in enumerate(choices)) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--wordnet", default="/usr/share/wordnet")
    ap.add_argument("--dict", default="/usr/share/dict")
    ap.add_argument("--out", default=os.path.join(REPO, "wordbase", "lxrnatw2"))
    ap.add_argument("--review", help="also write a plain-text listing for review")
    args = ap.parse_args()
    g = Generator(args)
    g.build_candidates()
    g.choose_words()
    if g.missing_bounds:
        for w in g.missing_bounds:
            print("%s\t%s" % (w, " | ".join(clean_gloss(s.gloss) for s in g.wn.senses(w, g.primary_pos(w))[:3])))
        fail("range bounds without a definition: add them to definitions.txt")
    g.build_distractor_pools()
    g.build_tests()
    g.validate()
    g.write(args.out)
    if args.review:
        g.write_review(args.review)


if __name__ == "__main__":
    main()
