// Photos come from the file picker (the shell's native one), are scaled down before they enter the
// document (longest side 1600 px, JPEG), and carry a small thumbnail for the lists.
import { h } from './dom.js';
import { photoUrl } from '../core/photo_files.js';
import { describeControl, returnFocus } from './focus.js';

const FULL_SIDE = 1600;
const THUMB_SIDE = 320;

export function pickFiles({ accept = 'image/*', multiple = true } = {}) {
  return new Promise((resolve) => {
    const input = h('input', { type: 'file', accept, multiple, hidden: true });
    input.addEventListener('change', () => { resolve([...input.files]); input.remove(); }, { once: true });
    input.addEventListener('cancel', () => { resolve([]); input.remove(); }, { once: true });
    document.body.append(input);
    input.click();
  });
}

async function decodeImage(file) {
  if (typeof createImageBitmap === 'function') {
    try { return await createImageBitmap(file); } catch { /* fall back to an <img> */ }
  }
  const url = URL.createObjectURL(file);
  try {
    const img = new Image();
    img.src = url;
    await img.decode();
    return img;
  } finally {
    URL.revokeObjectURL(url);
  }
}

function jpegBase64(image, longest, quality) {
  const w = image.width;
  const ht = image.height;
  const scale = Math.min(1, longest / Math.max(w, ht));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(w * scale));
  canvas.height = Math.max(1, Math.round(ht * scale));
  const ctx = canvas.getContext('2d');
  ctx.fillStyle = '#fff'; // transparent areas would turn black in a JPEG
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.drawImage(image, 0, 0, canvas.width, canvas.height);
  const url = canvas.toDataURL('image/jpeg', quality);
  return { data: url.slice(url.indexOf(',') + 1), width: canvas.width, height: canvas.height };
}

// Returns { photos, failed }: the scaled photos (base64 JPEG data, for the shell to store) and the
// names of files that were not images.
export async function preparePhotos(files) {
  const photos = [];
  const failed = [];
  for (const file of files) {
    try {
      const image = await decodeImage(file);
      const full = jpegBase64(image, FULL_SIDE, 0.85);
      const thumb = jpegBase64(image, THUMB_SIDE, 0.8);
      if (image.close) image.close();
      photos.push({
        name: file.name, mime: 'image/jpeg', width: full.width, height: full.height, jpeg: full.data, thumb: thumb.data,
      });
    } catch {
      failed.push(file.name);
    }
  }
  return { photos, failed };
}

// A photo still held in memory (outside the shell, or before an old document's photos are moved
// out) is shown from its data; every other one from its file.
export function photoSrc(photo, { thumb = true } = {}) {
  if (typeof photo.jpeg === 'string') return `data:image/jpeg;base64,${thumb ? photo.thumb || photo.jpeg : photo.jpeg}`;
  return photoUrl(photo.id, { thumb });
}

export function showPhoto(photo) {
  const dialog = h('dialog.modal.photo', { 'aria-label': photo.name || 'Photo' },
    h('form', { method: 'dialog' },
      h('img', { src: photoSrc(photo, { thumb: false }), alt: photo.name || 'Photo' }),
      h('div.dialog-buttons', h('button', { type: 'submit', autofocus: true }, 'Close'))));
  const opener = document.activeElement;
  const openerKey = describeControl(opener);
  dialog.addEventListener('close', () => { dialog.remove(); returnFocus(opener, openerKey); });
  document.body.append(dialog);
  dialog.showModal();
}
