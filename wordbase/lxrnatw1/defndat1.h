// A table fragment, laid out as written.
// clang-format off
// Definitions of lxrnatw1, one per entry of worddat1.h, in the same order.
// Included by LEXRNAT1.cpp inside the initializer of defn_dat1, hence no guard.

// Range index 0, "abase - adage"
"to lower in position or reputation; to humble.", // abase
"to make ashamed or embarrassed; to disconcert.", // abash
"to lessen in amount, force or intensity; to subside.", // abate
"the head of an abbey of monks.", // abbot
"to shorten, especially a word or phrase.", // abbreviate
"to give up a throne, power or duty formally.", // abdicate
"to carry off a person by force; to kidnap.", // abduct
"departing from what is normal or expected; abnormal.", // aberrant
"a departure from what is normal or expected.", // aberration
"one who encourages or helps another, especially in a crime.", // abettor
"a state of temporary suspension or disuse.", // abeyance
"to regard with horror or loathing; to detest.", // abhor
"1. miserable; wretched. 2. utterly without pride; servile.", // abject
"to renounce under oath; to give up a belief formally.", // abjure
"a washing of the body, especially as a religious rite.", // ablution
"self-denial; the giving up of one's rights or interests.", // abnegation
"to do away with; to put an end to, as a law or custom.", // abolish
"to hate intensely; to loathe.", // abominate
"being the first known inhabitants of a region; native.", // aboriginal
"failing to achieve its purpose; unsuccessful.", // abortive
"to wear away by rubbing; to scrape.", // abrade
"1. rubbing or wearing away. 2. harsh and rough in manner.", // abrasive
"to shorten a text while keeping its substance; to condense.", // abridge
"to abolish or repeal formally, as a law or treaty.", // abrogate
"to leave secretly and hastily, especially to avoid arrest.", // abscond
"complete; not limited by conditions or restrictions.", // absolute
"forgiveness; release from guilt or punishment.", // absolution
"to free from guilt, blame or obligation; to pardon.", // absolve
"to refrain by choice, especially from something enjoyable.", // abstain
"sparing in eating and drinking; temperate.", // abstemious
"the practice of refraining from food, drink or pleasures.", // abstinence
"1. theoretical; not concrete. 2. a short summary of a text.", // abstract
"difficult to understand; obscure.", // abstruse
"insulting or harsh in language; treating others cruelly.", // abusive
"to border on; to touch at one end or side.", // abut
"1. extremely bad. 2. immeasurably deep.", // abysmal
"a bottomless or very deep pit; a chasm.", // abyss
"1. to agree to a request or demand. 2. to take up an office.", // accede
"to speed up; to cause to happen sooner.", // accelerate
"easy to reach, enter, use or understand.", // accessible
"1. an extra item that adds to something. 2. an accomplice.", // accessory
"to praise enthusiastically and publicly; to hail.", // acclaim
"to adapt to a new climate or situation.", // acclimate
"an upward slope.", // acclivity
"an award or expression of praise; an honor.", // accolade
"1. to provide room or lodging for. 2. to adapt; to oblige.", // accomodate
"a partner in a crime or wrongdoing.", // accomplice
"1. agreement; harmony. 2. to agree; to grant.", // accord
"to approach and speak to boldly or aggressively.", // accost
"to equip or dress, especially for military service.", // accoutre
"to recognize officially as meeting a standard; to authorize.", // accredit
"growth by gradual addition; an added layer.", // accretion
"to seize power or rights without authority; to usurp.", // accroach
"to accumulate over time, as interest; to come as a gain.", // accrue
"the adoption of the customs of another culture.", // acculturation
"headless; having no leader.", // acephalous
"sharp and biting in tone or taste.", // acerbic
"of or like vinegar; sour.", // acetic
"to make slightly acid or sour.", // acidulate
"1. slightly sour in taste. 2. sharp or biting in manner.", // acidulous
"to admit the existence or truth of; to recognize.", // acknowledge
"the highest point; the peak.", // acme
"1. an assistant to a priest. 2. a devoted follower.", // acolyte
"1. the science of sound. 2. the sound qualities of a room.", // acoustics
"to agree or comply passively, without protest.", // acquiesce
"a judgment that an accused person is not guilty.", // acquittal
"sharp or bitter to the smell or taste; pungent.", // acrid
"bitter and angry in manner or speech.", // acrimonious
"a word formed from the first letters of other words.", // acronym
"relating to the statistics of risk used in insurance.", // actuarial
"1. to put into action. 2. to motivate.", // actuate
"sharpness of sight, hearing or thought.", // acuity
"keen insight; shrewdness.", // acumen
"1. sharp; keen. 2. severe and sudden, as an illness.", // acute
"an old saying that expresses a common truth; a proverb.", // adage

// Range index 1, "adamant - alluvial"
"unyielding.", // adamant
"to make or become suitable for a new use or situation.", // adapt
"something added, especially to a book or document.", // addendum
"a compulsive dependence on a habit or substance.", // addiction
"to confuse; to muddle.", // addle
"to offer as an example, reason or proof.", // adduce
"highly skilled; expert.", // adept
"1. to stick fast. 2. to follow a rule or belief closely.", // adhere
"of animal fat; fatty.", // adipose
"to decide or declare by law; to judge.", // adjudge
"something added to a thing but not essential to it.", // adjunct
"to command or urge solemnly, as under oath.", // adjure
"a gentle warning or reproof.", // admonition
"to decorate; to make more beautiful.", // adorn
"skillful and clever with the hands or the mind.", // adroit
"excessive praise or admiration; flattery.", // adulation
"to make impure by adding a weaker or inferior substance.", // adulterate
"1. to outline roughly. 2. to foreshadow.", // adumbrate
"an arrival or coming, especially of something important.", // advent
"coming from outside; accidental; not inherent.", // adventitious
"an opponent; an enemy.", // adversary
"unfavorable; harmful.", // adverse
"misfortune; hardship.", // adversity
"to refer to; to call attention to.", // advert
"1. to speak in favor of; to support. 2. a supporter.", // advocate
"protection; sponsorship.", // aegis
"an immensely long period of time; an age.", // aeon
"to supply or fill with air or a gas.", // aerate
"concerned with beauty or the appreciation of beauty.", // aesthetic
"friendly and easy to talk to; courteous.", // affable
"an unnatural manner meant to impress; a pretense.", // affectation
"1. influenced. 2. to pretend to have certain qualities.", // affected
"a written statement sworn before a legal officer.", // affidavit
"an official connection with a group; membership.", // affiliation
"a natural liking or attraction; kinship.", // affinity
"a positive statement; a declaration that something is true.", // affirmation
"a sudden creative impulse; inspiration.", // afflatus
"wealth; abundance.", // affluence
"a noisy public fight; a brawl.", // affray
"1. an open insult. 2. to insult openly; to offend.", // affront
"open-mouthed with wonder or surprise.", // agape
"a list of things to be done or discussed.", // agenda
"a mass of things gathered together; a cluster.", // agglomeration
"to increase in power, wealth or importance.", // aggrandize
"1. to make worse. 2. to annoy.", // aggravate
"1. a whole formed of many parts; a total. 2. to gather together.", // aggregate
"to cause grief or distress to; to treat unjustly.", // aggrieve
"struck with horror or amazement.", // aghast
"the ability to move quickly and easily; nimbleness.", // agility
"1. to stir up; to shake. 2. to disturb; to excite.", // agitate
"one who holds that the existence of God cannot be known.", // agnostic
"eager; excited.", // agog
"relating to land, farming or farmers.", // agrarian
"an expert in soil management and crop production.", // agronomist
"cheerful readiness; eagerness.", // alacrity
"although; even if.", // albeit
"the medieval chemistry that sought to turn base metals into gold.", // alchemy
"a small recess in the wall of a room.", // alcove
"a vessel formerly used for distilling.", // alembic
"a step-by-step procedure for solving a problem.", // algorithm
"an assumed name.", // alias
"to make unfriendly or hostile; to estrange.", // alienate
"relating to food or nourishment.", // alimentary
"money paid regularly to a former spouse after divorce.", // alimony
"to calm or lessen, as fear or pain.", // allay
"to state without proof.", // allege
"a story whose characters and events stand for ideas.", // allegory
"to relieve; to make easier to bear.", // alleviate
"the repetition of the same first sound in nearby words.", // alliteration
"to set apart for a purpose; to assign; to distribute.", // allocate
"1. a mixture of metals. 2. to mix; to debase by mixing.", // alloy
"to refer to indirectly.", // allude
"1. the power to attract; charm. 2. to attract; to entice.", // allure
"an indirect reference.", // allusion
"made of soil or sand deposited by flowing water.", // alluvial

// Range index 2, "ally - antecede"
"1. a partner in a common cause. 2. to join with for a purpose.", // ally
"high up; in the air.", // aloft
"distant in manner; reserved and cool.", // aloof
"a noisy or heated argument.", // altercation
"unselfish concern for the welfare of others.", // altruism
"to combine into one; to merge.", // amalgamate
"to gather a large amount; to accumulate.", // amass
"(Greek Myth.) an aggressive female warrior.", // amazon
"able to use both hands equally well.", // ambidextrous
"the mood or atmosphere of a place.", // ambience
"open to more than one meaning; unclear.", // ambiguous
"having mixed or opposing feelings.", // ambivalent
"to walk at a slow, easy pace; to stroll.", // amble
"(Greek Myth.) the food of the gods; anything delicious.", // ambrosia
"1. able to walk. 2. relating to walking.", // ambulatory
"to make or become better; to improve.", // ameliorate
"readily persuaded; willing to comply.", // amenable
"to change for the better; to correct.", // amend
"features that make life pleasant; comforts.", // amenities
"friendly and pleasant; good-natured.", // amiable
"friendly and peaceable, as an agreement.", // amicable
"wrong; out of order.", // amiss
"friendship; peaceful relations.", // amity
"loss of memory.", // amnesia
"a general pardon, especially for political offenses.", // amnesty
"in a wild or violent frenzy.", // amok
"having no moral standards; neither moral nor immoral.", // amoral
"showing or feeling love, especially sexual love.", // amorous
"without definite shape or form.", // amorphous
"the gradual paying off of a debt by installments.", // amortization
"an animal that lives both on land and in water.", // amphibian
"an oval or round building with rising rows of seats.", // amphitheater
"more than enough; abundant; large.", // ample
"1. to make larger or louder. 2. to add details to.", // amplify
"to cut off, especially a limb.", // amputate
"a charm worn against evil or injury.", // amulet
"something placed in the wrong period of time.", // anachronism
"living or occurring without free oxygen.", // anaerobic
"a word formed by rearranging the letters of another.", // anagram
"selected passages from the writings of an author.", // analects
"a drug that relieves pain.", // analgesic
"similar in some respects; comparable.", // analogous
"a comparison based on a partial similarity.", // analogy
"one who rejects all government; a rebel against authority.", // anarchist
"the absence of government; lawless disorder.", // anarchy
"1. a solemn curse. 2. a thing or person greatly detested.", // anathema
"1. a heavy device that holds a ship in place. 2. to fix firmly.", // anchor
"serving as an aid; subordinate; auxiliary.", // ancillary
"a pair of metal supports for logs in a fireplace.", // andirons
"a short account of an interesting or amusing incident.", // anecdote
"a lack of red blood cells, causing weakness.", // anemia
"a substance that causes loss of feeling or consciousness.", // anesthetic
"a feeling of anxiety or dread.", // angst
"extreme pain or distress.", // anguish
"without water.", // anhydrous
"a critical comment; a censure.", // animadversion
"lively; full of spirit.", // animated
"strong hostility; ill will.", // animosity
"1. ill will; hostility. 2. a motivating spirit or intention.", // animus
"a yearly record of events; historical records.", // annals
"to toughen glass or metal by heating and slow cooling.", // anneal
"the adding of a territory to a state.", // annexation
"to destroy completely.", // annihilate
"to add explanatory notes to.", // annotate
"a sum of money paid every year.", // annuity
"to make void; to cancel.", // annul
"1. a drug that relieves pain. 2. bland; inoffensive.", // anodyne
"a state of pure sensation or feeling without thought.", // anoesis
"to apply oil to, especially in a religious ceremony.", // anoint
"deviating from the normal; irregular.", // anomalous
"a departure from the normal rule; an irregularity.", // anomaly
"of unknown name or origin.", // anonymous
"1. loss of appetite. 2. an eating disorder marked by refusal to eat.", // anorexia
"an opponent; an adversary.", // antagonist
"to precede in time.", // antecede
