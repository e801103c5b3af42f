// What the farmer is told of the other computers sharing the farm: how long ago each last changed
// something, and which have not been heard from for a week.
const MINUTE = 60 * 1000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;
export const QUIET_AFTER_MS = 7 * DAY;

const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;

// "just now", "10 minutes ago", "3 hours ago", "yesterday", "9 days ago".
export function agoText(thenMs, nowMs) {
  const gone = Math.max(0, nowMs - thenMs);
  if (gone < MINUTE) return 'just now';
  if (gone < HOUR) return `${plural(Math.floor(gone / MINUTE), 'minute')} ago`;
  if (gone < DAY) return `${plural(Math.floor(gone / HOUR), 'hour')} ago`;
  const days = Math.floor(gone / DAY);
  return days === 1 ? 'yesterday' : `${days} days ago`;
}

// One line per other computer: "In step with Kitchen laptop: its last change 10 minutes ago",
// and for one silent for a week "Kitchen laptop has not been heard from for 9 days".
export function computerLines(computers, nowMs) {
  return [...computers].sort((a, b) => a.name.localeCompare(b.name)).map((c) => {
    if (c.lastChangeAt === null || c.lastChangeAt === undefined) {
      return { quiet: false, text: `In step with ${c.name}: no change from it yet` };
    }
    if (nowMs - c.lastChangeAt >= QUIET_AFTER_MS) {
      return { quiet: true,
        text: `${c.name} has not been heard from for ${plural(Math.floor((nowMs - c.lastChangeAt) / DAY), 'day')}` };
    }
    return { quiet: false, text: `In step with ${c.name}: its last change ${agoText(c.lastChangeAt, nowMs)}` };
  });
}

// What a conflict's value is shown as.
export function valueText(value) {
  if (value === null || value === undefined || value === '') return '(empty)';
  if (value === true) return 'Yes';
  if (value === false) return 'No';
  return typeof value === 'object' ? JSON.stringify(value) : String(value);
}

const KINDS = {
  field: 'Changed on both computers',
  inError: 'Marked entered in error on one computer, changed on the other',
  tag: 'One tag given to two animals',
  outsideLife: 'A record outside its animal\'s time on the holding',
};

export function conflictKindText(kind) {
  return KINDS[kind] || 'Changed on two computers';
}
