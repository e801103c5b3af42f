// Photos are files in the shell's data folder, one pair (picture and thumbnail) per photo: the
// document keeps only what describes them, so a save costs the same with or without photos. The
// page shows them through the app's own scheme under a route of their own.
import { newId } from '../rules/ids.js';

export const PHOTO_ROUTE = 'farm-photos/';

// Relative to the page (and to printed documents, which share its base): same origin, so the
// policy's 'self' admits it.
export function photoUrl(id, { thumb = true } = {}) {
  return `${PHOTO_ROUTE}${encodeURIComponent(id)}${thumb ? '.thumb.jpg' : '.jpg'}`;
}

export function base64ByteLength(b64) {
  const padding = b64.endsWith('==') ? 2 : b64.endsWith('=') ? 1 : 0;
  return (b64.length / 4) * 3 - padding;
}

function describe(id, prepared) {
  return {
    id, name: prepared.name, mime: 'image/jpeg', width: prepared.width, height: prepared.height,
    size: base64ByteLength(prepared.jpeg),
  };
}

// Hands one photo to the shell; resolves with null once both files are on disk, or the reason.
export async function writePhoto(bridge, id, jpeg, thumb) {
  try {
    const reply = await bridge.post('photo', { id, jpeg, thumb });
    return reply && reply.ok === true ? null : (reply && reply.error) || 'the shell did not confirm the photo.';
  } catch (e) {
    return (e && e.message) || String(e);
  }
}

// Stores prepared photos ({ name, width, height, jpeg, thumb } with base64 data) and returns
// { photos, failed }: the document's entries of those written, the names and reasons of the
// others. Outside the shell nothing is stored, so the pictures stay in memory with their entries.
export async function storePhotos(bridge, prepared, makeId = () => newId('p')) {
  const photos = [];
  const failed = [];
  for (const p of prepared) {
    const id = makeId();
    if (!bridge.available) {
      photos.push({ ...describe(id, p), jpeg: p.jpeg, thumb: p.thumb });
      continue;
    }
    const error = await writePhoto(bridge, id, p.jpeg, p.thumb);
    if (error === null) photos.push(describe(id, p));
    else failed.push({ name: p.name, error });
  }
  return { photos, failed };
}

export function hasInlinePhotos(doc) {
  return doc.photos.some((p) => typeof p.jpeg === 'string');
}

// Moves photos that older versions kept inside the document out into files. Every photo is
// written (and read back by the shell) before the document changes: if one fails, the document
// is left exactly as it was and { ok: false, error } says why.
export async function writeOutInlinePhotos(doc, write) {
  const inline = doc.photos.filter((p) => typeof p.jpeg === 'string');
  for (const p of inline) {
    const error = await write(p.id, p.jpeg, typeof p.thumb === 'string' && p.thumb !== '' ? p.thumb : p.jpeg);
    if (error !== null) return { ok: false, error: `the photo ${p.name || p.id} could not be written: ${error}` };
  }
  for (const p of inline) {
    p.size = base64ByteLength(p.jpeg);
    delete p.jpeg;
    delete p.thumb;
  }
  return { ok: true, count: inline.length };
}
