// The booking journal: recent bookings per document, and taking one back.
export { groupJournal, movementLabel, routeText, mayReverse, onlyMine, type JournalEntry, type JournalGroup } from "./journal-logic.js";
export { openJournalDialog, type JournalScope } from "./journal-dialog.js";
export { API_JOURNAL, type JournalServer } from "./journal-server.js";
export { journalScope } from "./journal-scope.js";
