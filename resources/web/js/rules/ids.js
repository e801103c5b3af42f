// Ids are short random texts: unique enough for one farm, stable across backups and restores.
const ALPHABET = '0123456789abcdefghijklmnopqrstuvwxyz';

export function newId(prefix) {
  const bytes = new Uint8Array(12);
  // Every browser has crypto; older Node versions (where the rules are tested) may not.
  if (globalThis.crypto && globalThis.crypto.getRandomValues) globalThis.crypto.getRandomValues(bytes);
  else for (let i = 0; i < bytes.length; i++) bytes[i] = Math.floor(Math.random() * 256);
  let id = '';
  for (const b of bytes) id += ALPHABET[b % 36];
  return `${prefix}_${id}`;
}
