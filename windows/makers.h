// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the makers of the program supply: who they are, their school and its
// web site. These are placeholders; the real makers change this file only.
// The host is a reserved example domain, not anyone's site.
namespace windows::makers {

// Ends the caution text of the calculator: "... την παιδίατρο κ. <name>".
inline constexpr const char* kPaediatrician = "Θήτα Θεοδώρα";

// The six student authors, surname then first name, separated by blanks.
inline constexpr const char* kStudents =
    "Άλφα Άννα Βήτα Βασίλης Γάμμα Γεωργία Δέλτα Δημήτρης Έψιλον Ελένη Ζήτα Ζαχαρίας";

inline constexpr const char* kTeacher = "Ήτα Ηλέκτρα";

inline constexpr const char* kSchool = "1ο Γυμνάσιο Παραδείγματος";

// The one-line notice of rights on the welcome window.
inline constexpr const char* kNotice = "© 2026 Τμήμα Β2, 1ο Γυμνάσιο Παραδείγματος";

// Shown on the credits button as http://<host>/ and opened with a path.
inline constexpr const char* kWebHost = "school.example.org";

}  // namespace windows::makers
