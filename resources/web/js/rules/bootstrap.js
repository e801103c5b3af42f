// The shell hands the page the stored document as base64 of its UTF-8 bytes. For a document of
// many megabytes the decoding path matters: Uint8Array.fromBase64 where the engine has it, else
// one plain loop over atob's result, then one strict UTF-8 decode and one JSON.parse.
import { migrateDocument } from './migrations.js';

export function base64ToBytes(b64) {
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(b64);
  const binary = atob(b64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// { state: 'empty' } when nothing is stored; { state: 'ok', doc, migratedFrom } when read;
// { state: 'unreadable', error, text } when it cannot be used: then it must never be overwritten.
export function readStoredDocument(b64, migrate = migrateDocument) {
  if (b64 === undefined || b64 === null || b64 === '') return { state: 'empty' };
  if (typeof b64 !== 'string') return { state: 'unreadable', error: 'The stored data is not text.', text: null };
  let bytes;
  try {
    bytes = base64ToBytes(b64);
  } catch {
    return { state: 'unreadable', error: 'The stored data is not valid base64.', text: null };
  }
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return { state: 'unreadable', error: 'The stored data is not valid UTF-8 text.', text: null };
  }
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch (e) {
    return { state: 'unreadable', error: `The stored data is not valid JSON (${e.message}).`, text };
  }
  const result = migrate(parsed);
  if (!result.ok) return { state: 'unreadable', error: result.error, text };
  return { state: 'ok', doc: result.doc, migratedFrom: result.migratedFrom };
}
