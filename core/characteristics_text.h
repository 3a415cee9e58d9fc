/*
 * Holds each of the thirteen signs' characteristics texts as arrays of string_view pieces with
 * static storage. Nothing here joins the pieces. In sign_profile.h, Join concatenates each array
 * at compile time into the text that kSignProfiles carries for the result window and the report,
 * and PiecesOf hands out the same array piece by piece. Each array's length is deduced from its
 * initializer, and both consumers derive their sizes from it, so adding or removing a piece needs
 * no count changed elsewhere. A piece is one string formed from adjacent literals, and the blank
 * at the end of a literal is the only space between the words on either side of the line break.
 */
#pragma once

#include <string_view>

namespace lindenmere::characteristics {

// Each sign's characteristics text is kept as the pieces below, read in order and joined with
// nothing between them.
inline constexpr std::string_view kBirchCharacteristics[] = {
    "The term Birch means Rebirth or Renewal. It is the first tree to bring green back to the "
    "hills after the long winter, and those born under its sign carry the same wish to start "
    "anew with hope.",
    "You are better in leading rather than following. Ambitious and driven, you set yourself "
    "lofty goals and climb towards them with patience, never losing sight of the summit. "
    "Others are drawn to your calm confidence, and in any crisis they look to you to show the "
    "way forward. You can, however, be stubborn and a little too demanding, expecting "
    "everyone around you to share your pace and your standards. Learning to praise as freely "
    "as you correct will make you a far better guide. In love you are loyal and affectionate, "
    "though you rarely wear your heart on your sleeve; a partner who is patient with your "
    "reserve will find a warm and devoted companion beneath it. At work you shine wherever "
    "order must be brought out of chaos, and careers in management, teaching, medicine or "
    "public service suit your sense of duty. Financially you",
    "are generally very stable. You save with care, spend with thought and rarely let a whim "
    "empty your purse.",
};
// The second piece breaks off at a dash so the third can carry the sentence on.
inline constexpr std::string_view kRowanCharacteristics[] = {
    "As per the Celtic belief, Rowan Trees are generally planted in order to waive off all "
    "evils. Their red berries, each marked with a tiny five-pointed star, were hung over "
    "doors as a charm against harm. Those born under the Rowan share this protective spirit. "
    "You are an idealist with an inventive mind, forever imagining how the world could be "
    "made kinder, fairer and wiser. Your ideas are often well ahead of their time.",
    "If you do not get the opportunity of expressing your creative nature, then you tend to "
    "become quarrelsome and irritated. Freedom matters deeply to you, and you bristle at "
    "rules that exist for their own sake. Outwardly you seem cool and composed, yet beneath "
    "it burns a passionate heart. In love you are loyal and generous, but you need a partner "
    "who respects your independence and shares at least some of your dreams. You are a true "
    "friend to those in need and will readily defend the weak with surprising fire. Yet there "
    "is one thing you dislike even more than being held back: open, bitter conflict--",
    "something which you will always avoid. You settle disputes with reason and gentle charm, "
    "and your gift for seeing both sides makes you a born peacemaker.",
};
// The second piece breaks off at a dash so the third can carry the sentence on.
inline constexpr std::string_view kAshCharacteristics[] = {
    "Ash is well known as a sacred tree. In the old lore its roots reached into the "
    "underworld while its branches held up the sky, linking every realm of life together. "
    "People born under the Ash are free spirits with a rich, lively imagination. You are "
    "intuitive, artistic and often ahead of your time, drawing inspiration from nature, "
    "dreams and quiet moments others overlook. Though you can seem reserved at first, you are "
    "warm and charming once you feel at ease.",
    "As far as religion is concerned, the Ash people are very orthodox in their faith. You "
    "hold firmly to your beliefs and find great comfort in ritual and tradition. In "
    "relationships you are devoted but need room to breathe, and you may grow moody or "
    "withdrawn if a partner tries to control you. At your best you are a wise counsellor "
    "whose insight helps friends see their troubles in a new light. Your weakness lies in "
    "being self-absorbed and overly sensitive to criticism. All the things that feed the "
    "imagination--poetry, music, myth and the mysteries of nature--",
    "interest you a lot. Careers in writing, the arts, science or healing let you combine "
    "your vision with your practical skill, and there you are sure to flourish.",
};
// The first piece keeps its closing blank; it is the only gap between the two sentences.
inline constexpr std::string_view kAlderCharacteristics[] = {
    "Energetic, Courageous and determination are the keywords of the Alder people. The Celts "
    "linked the Alder with fire, for its wood turns a deep orange-red when cut, as if it "
    "bled. Those born under this sign carry the same inner flame, burning with confidence and "
    "purpose. ",
    "Being adventurous, you are always inclined to break rules, overcome obstacles and "
    "hindrances and explore the relatively newer side of life. You are a natural pathfinder, "
    "the one who goes first so that others can follow safely behind. Charming and outspoken, "
    "you make friends quickly and rarely hide what you think. You have little patience for "
    "time-wasters, which can make you seem blunt. In love you are passionate and loyal, and "
    "you give your whole heart once you have chosen. You need a partner who can keep pace "
    "with your energy and who won't try to tie you down. At work you thrive as a leader, an "
    "explorer or an entrepreneur, anywhere that courage and quick decisions are rewarded. "
    "Learning to pause before you leap will help your fire warm rather than burn.",
};
// Two pieces. The second opens with "The former type", which refers back to the 'new moon' type
// named in the last sentence of the first piece, so the pieces have to stay in this order. The two
// moon phrases use single quotes inside the double-quoted literals and need no escaping; a double
// quote there would end the literal early. PiecesOf gives this array a count of two through
// std::size.
inline constexpr std::string_view kWillowCharacteristics[] = {
    "This tree is considered to be scared to the Moon. The Willow grows beside the water and "
    "bends with every breeze, and its people share its changeable nature. You are intuitive, "
    "sensitive and creative, with a long memory and a mind full of dreams. Like the moon, "
    "your moods wax and wane, and you often sense what others feel before a word is spoken. "
    "There are two types of Willow people: the 'new moon' type and the 'full moon' type.",
    "The former type is basically very unreliable and is adjustable to changes; whereas the "
    "'full moon' type does not pay any heed to the advice provided by other people. Both, "
    "however, share the same patient strength: you may bend under pressure, but you very "
    "rarely break. You have a talent for art, music and poetry, and a quiet melancholy often "
    "gives your work its beauty. In love you are tender and romantic, yet you can be "
    "possessive when you feel insecure, so a steady and reassuring partner brings out the "
    "best in you. Friends value your sympathy and your gift for listening, though you need "
    "time alone to recover your balance. Professions that call for intuition and care, such "
    "as counselling, nursing, design or research, suit you very well. Look after your health "
    "by keeping calm, regular habits, for your energy tends to rise and fall with your "
    "emotions.",
};
// Two pieces. The second's "You all" addresses the Hawthorn people named at the end of the first
// piece. Join copies every character of the first piece and then every character of the second,
// inserting nothing. Any spacing or punctuation wanted where the pieces meet therefore has to be
// written into the pieces themselves, as Alder's first piece does with its closing blank.
inline constexpr std::string_view kHawthornCharacteristics[] = {
    "Hawthorn symbolizes psychic protection. Its thorny branches once formed hedges that "
    "guarded homes and fields, and its white blossom was said to mark the doorways of the "
    "otherworld. Hawthorn people seem quite ordinary on the surface, yet behind that modest "
    "face lie hidden depths and surprising talents.",
    "You all possess the ability to adapt yourselves to any sort of changes very easily and "
    "quickly. Whatever life brings, you make the best of it, and this flexibility makes you "
    "an excellent problem solver. You are creative, curious and blessed with a lively sense "
    "of humour that can brighten the darkest room. People confide in you readily, because you "
    "listen well and do not judge. Friends find you loyal and discreet. In love you are "
    "passionate and faithful, and once you commit you will protect your partner fiercely. "
    "Your weakness is a tendency to hide your true feelings, even from those closest to you, "
    "which can leave others unsure where they stand. At work you do well in roles that need "
    "patience and a broader view, such as teaching, counselling, the arts or any craft that "
    "rewards skill. You tend to ignore your own needs while caring for everyone else, so set "
    "aside time for rest. When you do, your natural vitality returns quickly.",
};
// Two pieces. The first ends the sentence about steady strength, and the second begins the traits
// addressed as "you". The array is named in two places in sign_profile.h: kOakText, which Join
// builds from it, and the Oak case of PiecesOf. Renaming it means changing both. Editing a piece
// needs nothing else changed, because JoinedLength recomputes the joined size from the pieces at
// compile time.
inline constexpr std::string_view kOakCharacteristics[] = {
    "The oak tree is considered as one of the most sacred tree of the Druids. Indeed, the "
    "very name of the Druids is thought to come from an old word for the oak. Strong, "
    "long-lived and deep-rooted, the Oak stands for endurance and protection, and its people "
    "share that steady strength.",
    "As individuals you are serious, self motivated and full of enthusiasm. You are a born "
    "protector who shields the weak and stands up for what is right. Others find in you a "
    "pillar of support, and you rarely let them down. You are practical and hardworking, with "
    "an optimism that carries you through troubles that would defeat others. Your honesty is "
    "admirable, though at times you speak too bluntly and can be stubborn when challenged. In "
    "love you are faithful, generous and caring, and family life is very important to you. "
    "You enjoy tradition, history and the comforts of a well-kept home. In your career you "
    "rise naturally to positions of responsibility, and you succeed in law, government, "
    "engineering or any field where reliability is valued. Financially you plan for the long "
    "term and build security slowly but surely. Remember to rest now and then; even the "
    "mightiest oak needs to draw strength from its roots.",
};
// Two pieces. The second starts with "Otherwise,", which reads as meant only after the first
// piece's closing sentence about arrogance, so the order of the initializers is the reading order.
// Join walks the array from its first element to its last, and PiecesOf's begin and end do the
// same, so swapping the two pieces would change the shown text and the piece order alike.
inline constexpr std::string_view kHollyCharacteristics[] = {
    "Holly was honored as the successor of the Celtic chieftains. Its leaves stay green "
    "through the darkest winter, a symbol of life that endures. Those born under the Holly "
    "are noble in spirit, ambitious and highly competitive. You take on challenges with "
    "confidence and never give up once you have set your mind on your goal. Leadership comes "
    "naturally to you, and you tend to rise fast to positions of power and respect. Your one "
    "weakness is a hint of arrogance when success comes too easily.",
    "Otherwise, as individuals you are very rational and logical. You like to think things "
    "through before you act, and your clear judgement earns the trust of others. Beneath your "
    "composed exterior lies a generous and affectionate heart, and you are fiercely loyal to "
    "those dear to you. In love you seek a partner who is your equal, someone you can admire "
    "and who will share your ambitions. You can be jealous at times, but you are also deeply "
    "protective and dependable. At work you excel in management, law, politics or any career "
    "that calls for strategy and authority. You handle money wisely and often enjoy comforts "
    "and fine things. Friends value your honesty and your willingness to help in times of "
    "trouble. To stay well, balance your drive with quiet time, and do not let pride keep you "
    "from asking for help.",
};
// Two pieces. The first covers knowledge and order, and the second covers artistic skill and love.
// Each piece's size is the length of its literal without the terminating null. Join adds up
// exactly those sizes, so the joined Hazel text holds no null character and is no longer than the
// two pieces together.
inline constexpr std::string_view kHazelCharacteristics[] = {
    "As we all know, Hazel nuts are the source of knowledge and wisdom. In Celtic legend, "
    "nine hazel trees stood around a sacred pool, and the salmon that ate their falling nuts "
    "gained all the wisdom of the world. People born under the Hazel share this gift. You are "
    "intelligent, well informed and quick to learn, with a memory that holds facts and "
    "figures with ease. You are organised and efficient, and you like everything to be in its "
    "proper place. Rules and systems make sense to you, and you often become the expert "
    "others consult.",
    "The artistic ability within you leads to the creation of beautiful things which are "
    "required in our everyday lives. You combine creativity with practicality, so your ideas "
    "usually work as well as they look. You can be a perfectionist, though, and may become "
    "critical of others who do not meet your standards. In love you are loyal and caring, "
    "though you show your feelings through thoughtful deeds rather than grand words. You need "
    "a partner who values your mind and who can draw you out of your shell. At work you excel "
    "in research, teaching, writing, science or any field that rewards careful analysis. Try "
    "not to let worry rule you, for your sharp mind can easily turn small doubts into large "
    "ones.",
};
// Two pieces. The second piece's "The same ability to see every point of view" refers to the gift
// for seeing both sides of every argument that closes the first piece. Moving that closing
// sentence into the second piece, or dropping it, would leave the reference with nothing to point
// back to.
inline constexpr std::string_view kVineCharacteristics[] = {
    "It is known to all of us that the grapevine needs extra care to bear fruits. It must be "
    "pruned, tended and warmed by the sun before its grapes can ripen, yet the wine they make "
    "is a gift worth the wait. People born under the Vine are just as rich and complex. You "
    "are charming, elegant and refined, with a great love of beauty, good food and fine wine. "
    "You are gifted at seeing both sides of every argument, which makes you fair and "
    "understanding.",
    "As people of dual nature, the Vine people tend to be extremely vulnerable. Harsh words "
    "can hurt you deeply. The same ability to see every point of view can leave you "
    "indecisive, torn between choices and unsure of which road to take. Your moods can shift "
    "from cheerful to gloomy without warning. Yet once you do decide, you act with confidence "
    "and grace. In love you are romantic and sensual, and you need a partner who offers both "
    "passion and stability. Friends enjoy your warmth, your wit and your generous "
    "hospitality. You have a natural eye for style, so careers in art, design, fashion, food "
    "or diplomacy suit you well. Learn to trust your instincts and to make decisions without "
    "waiting for perfect certainty, and your talents will bear rich fruit.",
};
// Two pieces. Every piece is a string_view over a literal, and a literal lives for the whole
// program, so the views stay valid wherever PiecesOf hands them. A piece left empty would add
// nothing to the joined text and would still be counted by PiecesOf.
inline constexpr std::string_view kIvyCharacteristics[] = {
    "The power of the Ivy plant is to bend and to cling. It can grow where little else "
    "survives, climbing steadily upward through shade and hardship until it reaches the "
    "light. Those born under the Ivy share this tenacity. You have great resilience and a "
    "quiet strength that helps you overcome difficulties that would crush others. You are "
    "loyal to the core, and once you give your friendship, you give it for life.",
    "Your stamina, perseverance and artistic talents bring you public recognition. You are "
    "intelligent and charming, with a gentle manner hiding a determined will. You are "
    "generous and compassionate, and you will always stand by those who need your help. In "
    "love you are faithful and devoted, and you look for a relationship that will last. "
    "Friends admire your quiet courage and the way you rise again after every setback. Your "
    "weakness is a tendency to cling too tightly, to people and to the past, and you may find "
    "it hard to let go. You can also be too self-critical, so learn to value your own "
    "achievements. At work you thrive in careers that need patience and steady effort, such "
    "as the arts, medicine, research or social work. Your spiritual side is strong, and faith "
    "often sustains you through hard times.",
};
// The only single-piece array. PiecesOf gives it a count of one, and Join copies that one piece
// into kReedText unchanged, so the joined text equals the piece. A second piece can be added after
// it without touching anything else. The array cannot be emptied outright, because C++ rejects an
// array declared with no bound and an empty initializer.
inline constexpr std::string_view kReedCharacteristics[] = {
    "The Celts used Reeds were used for making pens. With those pens they wrote down their "
    "history, their laws and their secrets, and so the Reed became a keeper of hidden "
    "knowledge. People born under this sign are deep, searching and mysterious. You have "
    "little time for small talk. You love to dig beneath the surface and uncover the truth, "
    "and nothing escapes your notice for long. Because you enjoy a good secret, others often "
    "confide in you, and you guard what you learn with care. You are a natural investigator, "
    "well suited to careers in research, journalism, psychology, law or detective work. In "
    "love you are passionate and intense, and you expect honesty from a partner. Your "
    "weakness is a tendency to be manipulative or suspicious when you feel threatened. Yet "
    "you are loyal and principled, and when a friend needs help you will move heaven and "
    "earth for them.",
};
// Two pieces. The second begins a new sentence about choosing friends. The arrays are reached by
// name from sign_profile.h, not by their position in this header, so their order here does not
// have to follow the sign order.
inline constexpr std::string_view kElderCharacteristics[] = {
    "The name implies the Elder people are brave, extrovert in nature and are self "
    "sufficient. The Elder tree can regrow from even a broken branch, and its people share "
    "this power of renewal. You love freedom above everything else and dislike being tied "
    "down by routine or other people's expectations. Outgoing and full of life, you are often "
    "the centre of attention at any gathering. Yet behind your lively manner lies a "
    "thoughtful and philosophical mind, and you are deeply considerate and generous towards "
    "those you care about.",
    "You tend to be an unwise judge when it comes to choose your friend circle. Because you "
    "trust so easily, you may sometimes let the wrong people into your life, and you can be "
    "hurt when they let you down. In love you are passionate and honest, but you need a "
    "partner who respects your independence. You are impatient at times and may speak before "
    "you think, though you very rarely hold a grudge. At work you prefer variety and "
    "challenge, and you do well as a traveller, artist, entrepreneur or anything that keeps "
    "you moving. Money tends to slip through your fingers, so a little planning will serve "
    "you well. Your generous nature and zest for life win you many admirers, and your wisdom "
    "only deepens with age.",
};

}  // namespace lindenmere::characteristics
